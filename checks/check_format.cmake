# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every tracked .cpp and .h file is formatted as the committed .clang-format
# says, by the clang-format that the test command installs (14 on Debian 12;
# another version may format some lines otherwise).
#   cmake -DCLANG_FORMAT=... -DGIT=... -DSOURCE_DIR=... -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" ls-files -- "*.cpp" "*.h"
                OUTPUT_VARIABLE files RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "git cannot list the tracked files of ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" files "${files}")
list(FILTER files EXCLUDE REGEX "^$")
if(NOT files)
    message(FATAL_ERROR "no tracked .cpp or .h files in ${SOURCE_DIR}")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result)
list(LENGTH files count)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${version} formats the files above otherwise: "
                        "clang-format -i FILE, from ${SOURCE_DIR}")
endif()
message(STATUS "${count} files formatted as ${version} formats them")

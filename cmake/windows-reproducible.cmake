# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The same source gives the same Windows binaries, wherever and whenever it is
# built: no build folder's path in them (the compiler's file names, the
# assertions' and the moc files' paths), no link time in the PE header (the
# linker's timestamp is zero), and the resources' dates (rcc) and the
# packages' file times from SOURCE_DATE_EPOCH: the variable as given at
# configure time, or else the time of the commit checked out.
# TKM_SOURCE_DATE_EPOCH holds it for CPack (cmake/windows-cpack.cmake).
if(NOT MINGW)
    return()
endif()

add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
add_link_options(LINKER:--no-insert-timestamp)

set(TKM_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(TKM_SOURCE_DATE_EPOCH STREQUAL "" AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE TKM_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
    endif()
endif()
if(NOT TKM_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(TKM_SOURCE_DATE_EPOCH "")
else()
    # moc and rcc run as custom commands: rcc writes each file's date into
    # the resources unless SOURCE_DATE_EPOCH is set.
    set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
                 "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TKM_SOURCE_DATE_EPOCH}")
    # strip writes the time into the PE header unless it is set; the install
    # rules of the subfolders, which strip the programs, come after this one.
    install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${TKM_SOURCE_DATE_EPOCH})")
endif()

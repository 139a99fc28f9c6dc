# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack on the staged tree of each Windows package before it is packed
# (CPACK_PRE_BUILD_SCRIPTS): every EXE and DLL signed when a signing command
# is set, and every file and folder dated SOURCE_DATE_EPOCH, so that the same
# source packs the same files with the same dates.
include("${CMAKE_CURRENT_LIST_DIR}/windows-sign.cmake")
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE binaries "${stage}/*.exe" "${stage}/*.dll")
foreach(binary IN LISTS binaries)
    tkm_sign("${binary}")
endforeach()
if(CPACK_TKM_SOURCE_DATE_EPOCH)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${stage}/*")
    execute_process(COMMAND touch -h -d "@${CPACK_TKM_SOURCE_DATE_EPOCH}" "${stage}" ${entries}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

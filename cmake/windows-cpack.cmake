# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# CPack reads this for each generator (CPACK_PROJECT_CONFIG_FILE): the
# installer is named -setup.exe, so that it is not taken for the program; its
# uninstaller, which makensis writes into it, is signed as it is made when
# the build signs (the signing command as a shell command of NSIS's
# !uninstfinalize, %1 the uninstaller's path).
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
    set(CPACK_TKM_NSIS_UNINSTFINALIZE "")
    if(CPACK_TKM_SIGN_COMMAND)
        set(command "")
        foreach(argument IN LISTS CPACK_TKM_SIGN_COMMAND)
            if(argument MATCHES "[\"'`$\\\\]")
                message(FATAL_ERROR "a quote, $ or \\ in the signing command, which NSIS cannot pass on: ${argument}")
            endif()
            string(APPEND command "\"${argument}\" ")
        endforeach()
        set(CPACK_TKM_NSIS_UNINSTFINALIZE "!uninstfinalize '${command}\"%1\"' = 0")
    endif()
endif()

# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# CPack reads this for each generator (CPACK_PROJECT_CONFIG_FILE): the
# installer is named -setup.exe, so that it is not taken for the program; its
# uninstaller, which makensis writes into it, gets its own version texts and,
# when the build signs, is signed as it is made (shell commands of NSIS's
# !uninstfinalize, %1 the uninstaller's path).
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
    # makensis gives the uninstaller the installer's version data: its own
    # description and file name instead (packaging/windows/uninstaller-version.py).
    set(CPACK_TKM_NSIS_UNINSTFINALIZE
        "!uninstfinalize '\"${CPACK_TKM_PYTHON}\" \"${CPACK_TKM_SOURCE_DIR}/packaging/windows/uninstaller-version.py\" \"%1\" \"FileDescription=tkmMaker ${CPACK_PACKAGE_VERSION} のアンインストール\" OriginalFilename=uninstall.exe' = 0")
    if(CPACK_TKM_SIGN_COMMAND)
        set(command "")
        foreach(argument IN LISTS CPACK_TKM_SIGN_COMMAND)
            if(argument MATCHES "[\"'`$\\\\]")
                message(FATAL_ERROR "a quote, $ or \\ in the signing command, which NSIS cannot pass on: ${argument}")
            endif()
            string(APPEND command "\"${argument}\" ")
        endforeach()
        string(APPEND CPACK_TKM_NSIS_UNINSTFINALIZE "\n!uninstfinalize '${command}\"%1\"' = 0")
    endif()
endif()

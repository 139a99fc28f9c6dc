# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# tkm_sign(file): runs CPACK_TKM_SIGN_COMMAND (TKM_SIGN_COMMAND) on the file,
# which it signs in place; nothing when no command is set.  For CPack's
# scripts (cmake/windows-staged.cmake, windows-signed.cmake, windows-msi.cmake).
function(tkm_sign file)
    if(NOT CPACK_TKM_SIGN_COMMAND)
        return()
    endif()
    execute_process(COMMAND ${CPACK_TKM_SIGN_COMMAND} "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the signing command failed on ${file}: ${result}")
    endif()
endfunction()

# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# tkm_windows_resource(target description) gives a Windows program the icon
# and the version resource of data/windows/tkmmaker.rc.in; elsewhere it does
# nothing.
if(WIN32)
    enable_language(RC)
endif()

function(tkm_windows_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(TKM_ICON_FILE "${PROJECT_SOURCE_DIR}/data/icons/tkmmaker.ico")
    set(TKM_FILE_DESCRIPTION "${description}")
    set(TKM_FILE_NAME "${target}.exe")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/data/windows/tkmmaker.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()

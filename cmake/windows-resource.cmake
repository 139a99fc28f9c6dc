# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# tkm_windows_resource(target description) gives a Windows binary of ours the
# version resource of data/windows/tkmmaker.rc.in, with the description (in
# Japanese: Explorer shows it) and the one version number; a program also gets
# the icon and the application manifest.  Elsewhere it does nothing.
if(WIN32)
    enable_language(RC)
endif()

# Who makes it, and the copyright line: in the binaries and the installers.
set(TKM_COMPANY "tkmMaker developers")
set(TKM_COPYRIGHT "Copyright © 2026 tkmMaker developers")
# The publisher, as the uninstall entries of Windows show it.
set(TKM_PUBLISHER "tkmMaker 開発者")

function(tkm_windows_resource target description)
    if(NOT WIN32)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    set(TKM_FILE_STEM "${target}")
    if(type STREQUAL "EXECUTABLE")
        set(TKM_IS_PROGRAM 1)
        set(TKM_FILE_TYPE VFT_APP)
        set(TKM_FILE_NAME "${target}.exe")
    else()
        set(TKM_IS_PROGRAM 0)
        set(TKM_FILE_TYPE VFT_DLL)
        set(TKM_FILE_NAME "${target}.dll")
    endif()
    set(TKM_ICON_FILE "${PROJECT_SOURCE_DIR}/data/icons/tkmmaker.ico")
    set(TKM_FILE_DESCRIPTION "${description}")
    set(TKM_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(TKM_MANIFEST_FILE "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/data/windows/tkmmaker.manifest.in"
                   "${TKM_MANIFEST_FILE}" @ONLY)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/data/windows/tkmmaker.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
    set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS
                 "${TKM_MANIFEST_FILE}" "${TKM_ICON_FILE}")
endfunction()

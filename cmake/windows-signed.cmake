# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack on each Windows package it made (CPACK_POST_BUILD_SCRIPTS):
# the installer signed when a signing command is set.  (The MSI is signed as
# it is made, cmake/windows-msi.cmake; a zip holds signed files and is none.)
include("${CMAKE_CURRENT_LIST_DIR}/windows-sign.cmake")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.exe$")
        tkm_sign("${package}")
    endif()
endforeach()

# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The AppStream metadata as software centres read it, pedantically and
# offline: the file itself, then the installed tree, where its launchable
# names the desktop entry beside it.
#   cmake -DAPPSTREAMCLI=... -DBUILD_DIR=... -DPREFIX=... -P check_appstream.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/scratch-install.cmake)

tkm_scratch_install("${BUILD_DIR}" "${PREFIX}")

file(GLOB metainfo "${PREFIX}/share/metainfo/*.metainfo.xml")
if(NOT metainfo)
    message(FATAL_ERROR "no AppStream metadata installed in share/metainfo")
endif()
foreach(command "validate;${metainfo}" "validate-tree;${PREFIX}")
    execute_process(COMMAND "${APPSTREAMCLI}" ${command} --pedantic --no-net --explain
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(GET command 0 what)
        message(FATAL_ERROR "appstreamcli ${what} --pedantic refused the metadata")
    endif()
endforeach()

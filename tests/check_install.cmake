# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks that everything a
# desktop needs is where it looks for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

foreach(path bin/tkmmaker bin/tkmmaker-cli share/applications/tkmmaker.desktop
             share/icons/hicolor/scalable/apps/tkmmaker.svg)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/tkmmaker.desktop" entry ENCODING UTF-8)
foreach(line "Type=Application" "Name=tkmMaker" "Exec=tkmmaker" "Icon=tkmmaker")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
foreach(key "Name\\[ja\\]=" "Comment\\[ja\\]=")
    set(found ${entry})
    list(FILTER found INCLUDE REGEX "^${key}.")
    if(NOT found)
        message(FATAL_ERROR "the desktop entry lacks a Japanese ${key}")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/tkmmaker.desktop"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "desktop-file-validate refused the desktop entry")
    endif()
endif()

file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/tkmmaker.svg" icon)
if(NOT icon MATCHES "<svg[^>]*viewBox=\"0 0 64 64\"")
    message(FATAL_ERROR "the icon is not a square SVG")
endif()

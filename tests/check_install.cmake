# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks that everything a
# desktop needs is where it looks for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DMANUAL_PAGES=ON] -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(entry_file "${PREFIX}/share/applications/org.example.tkmmaker.desktop")
foreach(path bin/tkmmaker bin/tkmmaker-cli share/applications/org.example.tkmmaker.desktop
             share/metainfo/org.example.tkmmaker.metainfo.xml
             share/icons/hicolor/scalable/apps/tkmmaker.svg)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# On a system that reads them, the manual pages, compressed or not (man -L ja
# finds those under ja/), and the copyright file.
if(MANUAL_PAGES)
    foreach(page man1/tkmmaker.1 man1/tkmmaker-cli.1 ja/man1/tkmmaker.1 ja/man1/tkmmaker-cli.1)
        file(GLOB found "${PREFIX}/share/man/${page}" "${PREFIX}/share/man/${page}.gz")
        if(NOT found)
            message(FATAL_ERROR "not installed: the manual page share/man/${page}")
        endif()
    endforeach()
    find_program(MAN man)
    if(MAN)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env "MANPATH=${PREFIX}/share/man"
                                "${MAN}" -L ja -w tkmmaker-cli
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT found MATCHES "/share/man/ja/man1/tkmmaker-cli\\.1(\\.gz)?$")
            message(FATAL_ERROR "man -L ja tkmmaker-cli finds \"${found}\", not the Japanese page")
        endif()
    endif()
    if(NOT EXISTS "${PREFIX}/share/doc/tkmmaker/copyright")
        message(FATAL_ERROR "not installed: share/doc/tkmmaker/copyright")
    endif()
endif()

# The installed command finds its worksheet module and makes a PDF.
set(scratch "${PREFIX}/scratch")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${PREFIX}/bin/tkmmaker-cli" --pdf sheet.pdf drill 3 9
                WORKING_DIRECTORY "${scratch}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${scratch}/sheet.pdf")
    message(FATAL_ERROR "the installed tkmmaker-cli made no PDF")
endif()

file(STRINGS "${entry_file}" entry ENCODING UTF-8)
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
    execute_process(COMMAND "${VALIDATE}" "${entry_file}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "desktop-file-validate refused the desktop entry")
    endif()
endif()

file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/tkmmaker.svg" icon)
if(NOT icon MATCHES "<svg[^>]*viewBox=\"0 0 64 64\"")
    message(FATAL_ERROR "the icon is not a square SVG")
endif()

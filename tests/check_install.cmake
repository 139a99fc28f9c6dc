# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks that everything a
# desktop needs is where it looks for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DMANUAL_PAGES=ON] -P check_install.cmake
#   cmake -DBUILD_DIR=... -DPREFIX=... -DWINDOWS=ON -DICON=... -DVERSION=... -P check_install.cmake
# On Windows: one folder with everything the programs need, the window one a
# GUI program (no console window beside it) and both with the icon that
# Explorer shows.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/scratch-install.cmake)
tkm_scratch_install("${BUILD_DIR}" "${PREFIX}")

# The subsystem field of a Windows program's PE header: 2 GUI, 3 console.
function(pe_subsystem file out)
    file(READ "${file}" header LIMIT 4096 HEX)
    string(SUBSTRING "${header}" 120 8 at) # e_lfanew, little-endian, at 0x3C
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" at "${at}")
    math(EXPR field "(0x${at} + 24 + 68) * 2") # in the optional header
    string(SUBSTRING "${header}" ${field} 4 value)
    string(REGEX REPLACE "(..)(..)" "\\2\\1" value "${value}")
    math(EXPR value "0x${value}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

if(WINDOWS)
    # One folder that runs as it is: the programs, the module, the DLLs they
    # import and the plugins Qt loads by name, the texts for the user.
    foreach(path tkmmaker-worksheet.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
                 Qt6PrintSupport.dll libstdc++-6.dll libwinpthread-1.dll libqrencode.dll
                 licenses/libqrencode/LGPL-2.1-or-later.txt platforms/qwindows.dll styles/qwindowsvistastyle.dll 使い方.txt
                 ソースコード.txt licenses/tkmMaker/GPL-3.0-or-later.txt
                 translations/qtbase_ja.qm)
        if(NOT EXISTS "${PREFIX}/${path}")
            message(FATAL_ERROR "not installed: ${path}")
        endif()
    endforeach()
    # Windows' own DLLs are not shipped, nor the tests' platforms.
    file(GLOB_RECURSE dlls RELATIVE "${PREFIX}" "${PREFIX}/*.dll")
    list(FILTER dlls INCLUDE REGEX "(^|/)(api-ms-|ext-ms-|kernel32|user32|msvcrt|qoffscreen|qminimal)")
    if(dlls)
        message(FATAL_ERROR "installed, but not ours to ship: ${dlls}")
    endif()
    # Our binaries' version data and the programs' manifests, as Explorer and
    # Windows read them: UTF-16 strings in the version resource, the
    # manifest's XML as it is.
    function(hex_of text encoding out)
        file(WRITE "${PREFIX}/text.tmp" "${text}")
        if(encoding STREQUAL "UTF-16LE")
            execute_process(COMMAND iconv -f UTF-8 -t UTF-16LE "${PREFIX}/text.tmp"
                            OUTPUT_FILE "${PREFIX}/text16.tmp" RESULT_VARIABLE result)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "iconv cannot write UTF-16")
            endif()
            file(RENAME "${PREFIX}/text16.tmp" "${PREFIX}/text.tmp")
        endif()
        file(READ "${PREFIX}/text.tmp" hex HEX)
        file(REMOVE "${PREFIX}/text.tmp")
        set(${out} "${hex}" PARENT_SCOPE)
    endfunction()
    # A value of the version data is its key's text, NUL, the padding to a
    # 32-bit boundary, then the value and its NUL: each key is looked for
    # with its own value, so that the same text elsewhere in the binary
    # does not stand in for it.
    set(keys FileDescription CompanyName LegalCopyright OriginalFilename FileVersion
             ProductVersion)
    foreach(key IN LISTS keys)
        hex_of("${key}" UTF-16LE key_${key})
    endforeach()
    foreach(entry "tkmmaker.exe=tkmMaker 足し算ドリルの作成"
                  "tkmmaker-cli.exe=tkmMaker 足し算ドリルの作成（コマンドライン）"
                  "tkmmaker-worksheet.dll=tkmMaker 問題用紙と解答の PDF")
        string(REGEX REPLACE "=.*" "" binary "${entry}")
        string(REGEX REPLACE "^[^=]*=" "" description "${entry}")
        file(READ "${PREFIX}/${binary}" bytes HEX)
        set(values "${description}" "tkmMaker developers" "Copyright © 2026 tkmMaker developers"
                   "${binary}" "${VERSION}" "${VERSION}")
        foreach(key value IN ZIP_LISTS keys values)
            hex_of("${value}" UTF-16LE hex)
            string(REGEX MATCH "${key_${key}}0000(0000)?${hex}0000" found "${bytes}")
            if(NOT found)
                message(FATAL_ERROR "${binary}'s version data lacks ${key} \"${value}\"")
            endif()
        endforeach()
        if(binary MATCHES "exe$")
            foreach(text "<requestedExecutionLevel level=\"asInvoker\"" "PerMonitorV2"
                         "<longPathAware" "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
                hex_of("${text}" UTF-8 hex)
                string(FIND "${bytes}" "${hex}" at)
                if(at EQUAL -1)
                    message(FATAL_ERROR "${binary}'s manifest lacks ${text}")
                endif()
            endforeach()
        endif()
    endforeach()
    file(READ "${ICON}" icon HEX)
    foreach(program tkmmaker=2 tkmmaker-cli=3)
        string(REPLACE "=" ";" program "${program}")
        list(GET program 0 name)
        list(GET program 1 subsystem)
        set(file "${PREFIX}/${name}.exe")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "not installed: ${name}.exe")
        endif()
        pe_subsystem("${file}" found)
        if(NOT found EQUAL subsystem)
            message(FATAL_ERROR "${name}.exe has subsystem ${found}, not ${subsystem}")
        endif()
        file(READ "${file}" bytes HEX)
        string(FIND "${bytes}" "${icon}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${name}.exe lacks the icon of ${ICON}")
        endif()
    endforeach()
    # A Linux desktop's files mean nothing here.
    if(EXISTS "${PREFIX}/share")
        file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/share/*")
        message(FATAL_ERROR "a Windows install holds ${found}")
    endif()
    return()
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

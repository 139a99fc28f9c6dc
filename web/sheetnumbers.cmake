# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the page's module of the sheet's numbers, texts and colours
# (OUTPUT) from the desktop's own sources (ROOT/worksheet/sheetgeometry.h,
# sheetgeometry.cpp and worksheet.cpp), so that they live in one place: the
# named constants of the layout, the fixed texts of a page and its inks.
# Fails when one the page draws with is no longer found there.
cmake_minimum_required(VERSION 3.25)
set(numbers "")
set(found "")
foreach(source sheetgeometry.h sheetgeometry.cpp)
    file(READ ${ROOT}/worksheet/${source} text)
    string(REGEX MATCHALL "constexpr (double|int) [A-Za-z]+ *= *[0-9.]+" lines "${text}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "constexpr (double|int) ([A-Za-z]+) *= *([0-9.]+)" "\\2;\\3" pair "${line}")
        list(GET pair 0 name)
        list(GET pair 1 value)
        string(APPEND numbers "  ${name}: ${value},\n")
        list(APPEND found ${name})
    endforeach()
endforeach()

file(READ ${ROOT}/worksheet/worksheet.cpp text)
set(texts "")
string(REGEX MATCHALL "const QString [A-Za-z]+ *= *u\"[^\"]*\"_s" lines "${text}")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "const QString ([A-Za-z]+) *= *u\"([^\"]*)\"_s" "\\1" name "${line}")
    string(REGEX REPLACE "const QString ([A-Za-z]+) *= *u\"([^\"]*)\"_s" "\\2" value "${line}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "'" "\\'" value "${value}")
    string(APPEND texts "  ${name}: '${value}',\n")
    list(APPEND found ${name})
endforeach()
set(colours "")
string(REGEX MATCHALL "const QColor [A-Za-z]+\\(0x[0-9a-fA-F]+, 0x[0-9a-fA-F]+, 0x[0-9a-fA-F]+\\)" lines "${text}")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "const QColor ([A-Za-z]+)\\(0x([0-9a-fA-F]+), 0x([0-9a-fA-F]+), 0x([0-9a-fA-F]+)\\)"
           "\\1;\\2\\3\\4" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    string(APPEND colours "  ${name}: 0x${value},\n")
    list(APPEND found ${name})
endforeach()

foreach(name IN LISTS NEEDED)
    if(NOT name IN_LIST found)
        message(FATAL_ERROR "The page's sheets draw with ${name}, which worksheet/ no longer defines")
    endif()
endforeach()

file(WRITE ${OUTPUT}.new "// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Written by web/sheetnumbers.cmake from worksheet/sheetgeometry.h,
// worksheet/sheetgeometry.cpp and worksheet/worksheet.cpp: edit those.

// The layout's named lengths (points) and proportions.
export const numbers = {
${numbers}};

// The fixed texts of a page.
export const texts = {
${texts}};

// The inks, as 0xRRGGBB.
export const colours = {
${colours}};
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

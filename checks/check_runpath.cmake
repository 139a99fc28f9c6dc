# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The library search paths of every program and shared library: in the build
# tree no empty entry (the dynamic loader reads one as the current folder),
# and once installed none at all (the programs find Qt where the system keeps
# it).  Installs the build into a scratch prefix first.
#   cmake -DREADELF=... -DBUILD_DIR=... -DPREFIX=... [-DSKIP=folders] -P check_runpath.cmake
# SKIP: folders of the build tree that other tests fill while this one runs.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/scratch-install.cmake)

# The ELF executables and shared objects under a folder, less those under the
# folders in the list `skip`.
function(elf_files folder skip out)
    file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${folder}/*")
    set(found)
    foreach(path IN LISTS candidates)
        set(skipped FALSE)
        foreach(prefix IN LISTS skip)
            string(FIND "${path}" "${prefix}/" at)
            if(at EQUAL 0)
                set(skipped TRUE)
            endif()
        endforeach()
        if(skipped OR IS_SYMLINK "${path}")
            continue()
        endif()
        # The magic number, then e_type (little endian): 2 executable, 3 shared.
        file(READ "${path}" head LIMIT 18 HEX)
        string(LENGTH "${head}" length)
        if(length LESS 36)
            continue()
        endif()
        string(SUBSTRING "${head}" 0 8 magic)
        string(SUBSTRING "${head}" 32 -1 type)
        if(magic STREQUAL "7f454c46" AND type MATCHES "^0[23]00$")
            list(APPEND found "${path}")
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The value of DT_RUNPATH or DT_RPATH, or NOTFOUND.
function(search_path file out)
    execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${file}")
    endif()
    if(dynamic MATCHES "Library (runpath|rpath): \\[([^]\n]*)\\]")
        set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    else()
        set(${out} NOTFOUND PARENT_SCOPE)
    endif()
endfunction()

tkm_scratch_install("${BUILD_DIR}" "${PREFIX}")

set(faults)
elf_files("${BUILD_DIR}" "${PREFIX};${SKIP}" built)
foreach(file IN LISTS built)
    search_path("${file}" path)
    if(NOT path STREQUAL "NOTFOUND" AND (path STREQUAL "" OR path MATCHES "^:|::|:$"))
        list(APPEND faults "${file}: an empty entry in [${path}]")
    endif()
endforeach()
elf_files("${PREFIX}" "" installed)
if(NOT installed)
    message(FATAL_ERROR "no program installed under ${PREFIX}")
endif()
foreach(file IN LISTS installed)
    search_path("${file}" path)
    if(NOT path STREQUAL "NOTFOUND")
        list(APPEND faults "${file} (installed): a search path [${path}]")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "library search paths:\n  ${text}")
endif()
list(LENGTH built built_count)
list(LENGTH installed installed_count)
message(STATUS "${built_count} built and ${installed_count} installed binaries: "
               "no empty entry, and none installed")

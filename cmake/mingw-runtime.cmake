# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# tkm_mingw_runtime_folders(OUT) sets OUT to the folders of the compiler's
# runtime DLLs that the programs may import and Windows does not have: its
# C++ library, POSIX threads and the stack protector.  The package installs
# them from there, and the tests under Wine find them there.
include_guard(GLOBAL)

function(tkm_mingw_runtime_folders out)
    set(folders)
    foreach(dll libstdc++-6.dll libwinpthread-1.dll libssp-0.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE "${path}")
            get_filename_component(path "${path}" REALPATH)
            get_filename_component(folder "${path}" DIRECTORY)
            list(APPEND folders "${folder}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# For the checks that look at an installed tree (cmake -P scripts):
# tkm_scratch_install(BUILD_DIR PREFIX) installs the build into PREFIX,
# emptied first, and stops the check if cmake --install fails.
function(tkm_scratch_install build_dir prefix)
    file(REMOVE_RECURSE "${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${build_dir}" --prefix "${prefix}"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install into ${prefix} failed:\n${errors}")
    endif()
endfunction()

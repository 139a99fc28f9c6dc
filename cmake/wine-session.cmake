# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The tests of a Windows build, run under Wine on this machine:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTKM_WINE=/usr/lib/wine/wine64 ...
# Every test program runs through cmake/wine-run.sh (the emulator), in a Wine
# prefix of the build's own as a Japanese Windows, with Qt's and the
# compiler's DLLs on its path.  Three CTest fixtures hold what the tests
# share, each started once and ended after the last test that needs it:
#   x_server     an Xvfb display: Wine makes even a hidden window through an
#                X server, and without one each program waits on a desktop
#                that fails to start;
#   wine_server  the prefix's server and services, started with no terminal
#                (a test that started them would leave them holding its
#                output, and CTest would wait for it);
#   wine_desktop one desktop, held open by a program: Wine's desktop ends a
#                second after its last program, and the test that started it
#                again would hand it its own output.
# Wine 8.0's server has been seen to crash under a full suite's load; a test
# that it takes down, or that starts after it, ends with exit status 75 and
# says so on standard error (cmake/wine-run.sh).  scripts/windows runs those,
# and only those, once more.
set(TKM_WINE "" CACHE FILEPATH "Run the tests of a Windows build under this Wine loader")

# tkm_tests_under_wine([EXCEPT...]) has every test of the calling directory,
# but those named, run in the session; without Wine it does nothing.
function(tkm_tests_under_wine)
    if(NOT TKM_WINE_SESSION)
        return()
    endif()
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(tests AND ARGN)
        list(REMOVE_ITEM tests ${ARGN})
    endif()
    if(tests)
        set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine_desktop)
    endif()
endfunction()

if(NOT (CMAKE_CROSSCOMPILING AND WIN32 AND TKM_WINE))
    return()
endif()

set(TKM_WINE_SESSION "${CMAKE_BINARY_DIR}/wine-session")
set(TKM_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "The tests' Wine prefix")
file(MAKE_DIRECTORY "${TKM_WINE_SESSION}")
# The Windows path to the DLLs that the programs import: Qt's, libqrencode's
# and the compiler runtime's, on drive Z:, which is this machine's root.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-runtime.cmake)
tkm_mingw_runtime_folders(wine_path)
list(PREPEND wine_path "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${TKM_QRENCODE_BINS}")
list(TRANSFORM wine_path PREPEND "Z:")
find_program(XVFB Xvfb REQUIRED)
find_program(WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED)
# Wine takes its code page from LANG (932 for ja_JP); Mono and Gecko are
# never asked for.
file(CONFIGURE OUTPUT "${TKM_WINE_SESSION}/environment" @ONLY CONTENT [[
export WINE='@TKM_WINE@' WINESERVER='@WINESERVER@' XVFB='@XVFB@'
export WINEPREFIX='@TKM_WINE_PREFIX@' WINEPATH='@wine_path@'
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
]])
set(CMAKE_CROSSCOMPILING_EMULATOR bash "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${TKM_WINE_SESSION}")

# The fixtures, each a start and an end of cmake/wine-session.sh.
set(session bash "${CMAKE_CURRENT_LIST_DIR}/wine-session.sh" "${TKM_WINE_SESSION}")
set(needs "")
foreach(fixture x_server wine_server wine_desktop)
    add_test(NAME ${fixture}_start COMMAND ${session} start ${fixture})
    add_test(NAME ${fixture}_stop COMMAND ${session} stop ${fixture})
    set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 120
                         FIXTURES_REQUIRED "${needs}")
    set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture}
                         FIXTURES_REQUIRED "${needs}")
    set(needs ${fixture})
endforeach()
# A prefix made from nothing on a busy machine: Wine's first start, waited
# for until its server has ended, and made once more if that server crashed.
set_tests_properties(wine_server_start PROPERTIES TIMEOUT 1200)


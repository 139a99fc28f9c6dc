# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, the
# ones with POSIX threads (std::thread and std::mutex, which Qt needs).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<the cross Qt>
# scripts/windows does all of this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TKM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TKM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TKM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TKM_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TKM_MINGW_TRIPLE})
# Programs (moc, rcc, wine) are the build machine's; headers and libraries are
# the target's.  Packages come from the target root or from CMAKE_PREFIX_PATH,
# where the cross-built Qt and GoogleTest are.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

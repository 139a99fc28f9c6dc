# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package as cpack does and has lintian read it: no error,
# no warning and no hardening tag; and apt show prints its description without list separators.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUT=... -DLINTIAN=... -DDPKG_DEB=... \
#         -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package "${OUT}/*.deb")
if(NOT result EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack made no package:\n${output}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${package}" Description
                OUTPUT_VARIABLE description RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR description MATCHES "(^|\n) *;")
    message(FATAL_ERROR "the package's description:\n${description}")
endif()

# Lintian refuses to run as root without --allow-root, and accepts it otherwise.
# Its hardening tags (no stack protector, no fortified calls, no relro or
# BIND_NOW, no PIE) are only informational, so they are looked for by name.
execute_process(COMMAND "${LINTIAN}" --allow-root --display-info
                        --fail-on error,warning "${package}"
                RESULT_VARIABLE result OUTPUT_VARIABLE tags ERROR_VARIABLE tags)
message("${tags}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian reports an error or a warning on ${package}")
endif()
if(tags MATCHES "[^\n]*hardening-[^\n]*")
    message(FATAL_ERROR "lintian finds a binary not hardened: ${CMAKE_MATCH_0}")
endif()
message(STATUS "lintian: no error, no warning and no hardening tag on ${package}")

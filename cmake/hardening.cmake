# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every optimised build is hardened, whoever configures it: a plain
# cmake -DCMAKE_BUILD_TYPE=Release as much as a distribution's package.  The
# flags are those that Debian's dpkg-buildflags gives with hardening=+all: a
# stack protector, fortified string and memory calls (they need -O, hence
# optimised builds only), read-only relocations bound at start-up, and
# control-flow protection.  MinGW has the stack protector and the fortified
# calls (both through libssp, which then ships beside the programs); relro,
# BIND_NOW and CET's marks are ELF's and x86 Linux's, and a PE file's
# equivalents are ASLR (64-bit, high entropy) and DEP, which the linker is
# told to set rather than trusted to.
# The fuzz build is instrumented instead, and AddressSanitizer replaces the
# fortified calls.
if(TKM_FUZZ OR MSVC)
    return()
endif()

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:-fstack-protector-strong>")
# A distribution that fortifies already (its CPPFLAGS) keeps its own level.
if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE} ${CMAKE_CXX_FLAGS_RELWITHDEBINFO}"
       MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions("$<${optimised}:_FORTIFY_SOURCE=2>")
endif()
if(MINGW)
    add_link_options("$<${optimised}:-fstack-protector-strong>"
                     "$<${optimised}:LINKER:--dynamicbase,--nxcompat,--high-entropy-va>")
elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        add_compile_options("$<${optimised}:-fcf-protection>")
    endif()
    add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
endif()

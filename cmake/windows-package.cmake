# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the Windows version installs beside its programs, so that the folder
# runs anywhere, and what CPack makes of it.  One flat folder: the programs,
# the worksheet module and every DLL that they import, found by CMake's own
# walk over the import tables (Windows' own DLLs and its API sets stay out);
# the Qt plugins that are loaded by name (the windows platform, the styles,
# and any image-format or print plugins this Qt has); Qt's translations where
# the build installs them; the licence texts, 使い方.txt and ソースコード.txt.
# cpack then makes the zip, the NSIS installer and, with wixl, the MSI, all of
# the same tree (cmake/windows-msi.cmake, data/windows/NSIS.template.in).

# The DLLs that the programs may import from outside Windows: Qt's,
# libqrencode's and the compiler's runtime (its C++ library, POSIX threads, the stack protector).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-runtime.cmake)
tkm_mingw_runtime_folders(runtime_folders)
set(provided "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${TKM_QRENCODE_BINS}" ${runtime_folders})
# CMake's walk over the imports, run on this side, looks for each DLL under
# its name in lower case, which the file system here tells apart: it walks a
# folder of such names (links, or copies where links cannot be made), and the
# installed DLLs get their own names back.  Only these DLLs are ours; every
# other import, API sets included, is a part of Windows.
set(lower_case_dlls "${CMAKE_BINARY_DIR}/runtime-dlls")
file(REMOVE_RECURSE "${lower_case_dlls}")
set(ours)
set(renames)
foreach(dir IN LISTS provided)
    file(GLOB dlls RELATIVE "${dir}" "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
        string(TOLOWER "${dll}" lower)
        file(CREATE_LINK "${dir}/${dll}" "${lower_case_dlls}/${lower}" COPY_ON_ERROR)
        string(REPLACE "+" "\\+" pattern "${lower}")
        string(REPLACE "." "\\." pattern "${pattern}")
        list(APPEND ours "^${pattern}$")
        if(NOT dll STREQUAL lower)
            string(APPEND renames "tkm_restore_name(${lower} ${dll})\n")
        endif()
    endforeach()
endforeach()
# CMake guesses the kind of binary from the build machine, not the target.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
install(RUNTIME_DEPENDENCY_SET tkm_runtime
    PRE_INCLUDE_REGEXES ${ours}
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" ".*"
    DIRECTORIES "${lower_case_dlls}"
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
function(tkm_restore_name lower name)
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    if(EXISTS \"\${folder}/\${lower}\")
        file(RENAME \"\${folder}/\${lower}\" \"\${folder}/\${name}\")
    endif()
endfunction()
${renames}")

# The plugins that Qt loads by name, each in the folder of its type.
set(plugin_types platforms styles imageformats printsupport)
foreach(module Gui Widgets PrintSupport)
    get_target_property(plugins Qt6::${module} QT_PLUGINS)
    if(NOT plugins)
        continue()
    endif()
    foreach(plugin IN LISTS plugins)
        get_target_property(type Qt6::${plugin} QT_PLUGIN_TYPE)
        # Of the platforms, Windows' own: offscreen and minimal are the tests'.
        if(NOT type IN_LIST plugin_types OR
           (type STREQUAL "platforms" AND NOT plugin STREQUAL "QWindowsIntegrationPlugin"))
            continue()
        endif()
        install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${plugin} RUNTIME_DEPENDENCY_SET tkm_runtime
                LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}/${type})
    endforeach()
endforeach()

# Stripped as the programs are (CPACK_STRIP_FILES strips only what
# install(TARGETS) installs): Qt's and the runtime's DLLs and the plugins.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll IN LISTS dlls)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()")

# Texts that Windows users open in Notepad: UTF-8 with a byte-order mark and
# CR LF, made at configure time from the sources; with CONFIGURE, @VARIABLES@
# filled in.
string(ASCII 239 187 191 byte_order_mark)
function(tkm_windows_text source destination)
    file(READ "${source}" text)
    if(ARGV2 STREQUAL "CONFIGURE")
        string(CONFIGURE "${text}" text @ONLY)
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(name "${destination}" NAME)
    get_filename_component(folder "${destination}" DIRECTORY)
    set(made "${CMAKE_BINARY_DIR}/windows-texts/${destination}")
    file(WRITE "${made}" "${byte_order_mark}${text}")
    install(FILES "${made}" DESTINATION "${CMAKE_INSTALL_BINDIR}/${folder}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

# Where the source of each part is: ours in the source zip beside the
# package, Qt's and the compiler runtime's in Debian's archive.
set(TKM_QT_SOURCE "" CACHE STRING
    "Debian's source package of the Qt linked, as NAME VERSION (scripts/windows sets it)")
if(TKM_QT_SOURCE)
    string(REPLACE " " "=" TKM_QT_SOURCE_APT "${TKM_QT_SOURCE}")
else()
    set(TKM_QT_SOURCE "qtbase ${Qt6_VERSION}")
    set(TKM_QT_SOURCE_APT "qt6-base")
endif()
set(TKM_MINGW_SOURCES_JA "gcc-mingw-w64、mingw-w64")
set(TKM_MINGW_SOURCES_EN "gcc-mingw-w64 and mingw-w64")
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
    set(sources)
    foreach(package gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev)
        execute_process(COMMAND ${DPKG_QUERY} -W -f=\${source:Package}\ \${source:Version} ${package}
                        OUTPUT_VARIABLE source RESULT_VARIABLE result ERROR_QUIET)
        if(result EQUAL 0 AND source)
            list(APPEND sources "${source}")
        endif()
    endforeach()
    if(sources)
        list(JOIN sources "、" TKM_MINGW_SOURCES_JA)
        list(JOIN sources " and " TKM_MINGW_SOURCES_EN)
    endif()
endif()
set(TKM_SOURCE_ZIP "tkmmaker-${PROJECT_VERSION}-source.zip")
set(TKM_SOURCE_HOMEPAGE_JA "")
set(TKM_SOURCE_HOMEPAGE_EN "")
if(TKM_HOMEPAGE_URL)
    set(TKM_SOURCE_HOMEPAGE_JA "  ${TKM_HOMEPAGE_URL} からも受け取れます。\n")
    set(TKM_SOURCE_HOMEPAGE_EN "  It is also at ${TKM_HOMEPAGE_URL}.\n")
endif()

tkm_windows_text("${PROJECT_SOURCE_DIR}/data/windows/readme-ja.txt" "使い方.txt" CONFIGURE)
tkm_windows_text("${PROJECT_SOURCE_DIR}/data/windows/source.txt.in" "ソースコード.txt" CONFIGURE)
# The source zip carries the same note (CPACK_SOURCE_INSTALL_CMAKE_PROJECTS).
install(FILES "${CMAKE_BINARY_DIR}/windows-texts/ソースコード.txt" DESTINATION .
        COMPONENT source_note EXCLUDE_FROM_ALL)
tkm_windows_text("${PROJECT_SOURCE_DIR}/LICENSE" "licenses/tkmMaker/GPL-3.0-or-later.txt")
# Qt's licence texts, each a .txt that opens with a double click (COPYING,
# LICENSE and their like have no extension there); the attribution files
# keep theirs.
file(GLOB_RECURSE qt_licenses RELATIVE "${QT6_INSTALL_PREFIX}/licenses"
     "${QT6_INSTALL_PREFIX}/licenses/*")
foreach(license IN LISTS qt_licenses)
    get_filename_component(folder "${license}" DIRECTORY)
    get_filename_component(name "${license}" NAME)
    if(NOT name MATCHES "\\.(txt|json)$")
        string(REGEX REPLACE "\\.md$" "" name "${name}")
        string(APPEND name ".txt")
    endif()
    install(FILES "${QT6_INSTALL_PREFIX}/licenses/${license}"
            DESTINATION "${CMAKE_INSTALL_BINDIR}/licenses/Qt/${folder}" RENAME "${name}")
endforeach()
tkm_windows_text("${libqrencode_LICENSE}" "licenses/libqrencode/LGPL-2.1-or-later.txt")
foreach(package gcc-mingw-w64-x86-64-posix-runtime mingw-w64-common)
    if(EXISTS "/usr/share/doc/${package}/copyright")
        tkm_windows_text("/usr/share/doc/${package}/copyright" "licenses/MinGW-w64/${package}.txt")
    endif()
endforeach()

# The MSI's check for a running tkmMaker (packaging/windows/runningcheck.c),
# which the MSI carries in its Binary table and never installs.  It runs
# alone in a temporary folder: no stack protector or fortified calls, which
# would need libssp beside it, and no DLL of the compiler's.
enable_language(C)
add_library(tkmmaker-msi-check MODULE "${PROJECT_SOURCE_DIR}/packaging/windows/runningcheck.c")
set_target_properties(tkmmaker-msi-check PROPERTIES PREFIX "" C_STANDARD 11
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/msi")
target_compile_options(tkmmaker-msi-check PRIVATE -fno-stack-protector -U_FORTIFY_SOURCE)
target_link_options(tkmmaker-msi-check PRIVATE -static-libgcc)
target_link_libraries(tkmmaker-msi-check PRIVATE msi)
tkm_windows_resource(tkmmaker-msi-check "tkmMaker のインストーラーの確認")
set(CPACK_TKM_MSI_CHECK "${CMAKE_BINARY_DIR}/msi/tkmmaker-msi-check.dll")

# Signing, when a command is given: every EXE and DLL of the tree before it is
# packed (CPACK_PRE_BUILD_SCRIPTS), NSIS's uninstaller as it is made, and then
# the installers.  The command is run with the file's path as its last
# argument and must sign it in place, for instance with osslsigncode:
#   -DTKM_SIGN_COMMAND="/path/sign-in-place;--key;..."   (a list)
set(TKM_SIGN_COMMAND "" CACHE STRING
    "A command that signs the file named as its last argument in place (a list); empty: nothing is signed")
set(CPACK_TKM_SIGN_COMMAND "${TKM_SIGN_COMMAND}")
# For the packages' scripts: their helpers, and the uninstall entries' publisher.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_TKM_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_TKM_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_TKM_PUBLISHER "${TKM_PUBLISHER}")
set(CPACK_TKM_SOURCE_DATE_EPOCH "${TKM_SOURCE_DATE_EPOCH}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-staged.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-signed.cmake")

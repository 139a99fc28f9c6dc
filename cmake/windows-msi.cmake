# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The MSI, made by CPack's External generator from the tree that the install
# rules stage (the same as the zip's and the NSIS installer's): a WiX source
# with one component per file, built by wixl (Debian's msitools), and then
# finished with msibuild, as wixl cannot: the database's code page 932 and
# every Japanese text set by SQL (wixl writes none outside ASCII), the file
# versions, the check for a running tkmMaker and the optional desktop
# shortcut.  Per machine, into Program Files\tkmMaker, with a Start-menu entry
# for every user and an App Paths entry for tkmmaker-cli.exe.
#   The UpgradeCode never changes, so that a newer MSI replaces an older one
# in place (a major upgrade); the ProductCode is derived from the version, so
# that a rebuild of a version is the same product; the component ids are
# derived from the files' paths, so that each file keeps its id from one
# version to the next; the package code from what the package holds.
#   Refusals, each with a Japanese message (none is shown with /qn, and
# msiexec then ends with 1603): a newer tkmMaker installed, a tkmMaker of the
# NSIS installer (for every user or for the one installing), or a running
# tkmMaker (packaging/windows/runningcheck.c, before any file is touched).
# REBOOT=ReallySuppress: it never restarts Windows by itself.
#   cpack -G External   (CPackConfig.cmake names this script)
cmake_minimum_required(VERSION 3.25)

set(upgrade_code "6F1C9A57-3E0B-4D7A-9B8E-2C4F5A1D7E30")
# Namespace of the component ids.
set(namespace "b7e9d3a2-58c4-4f1e-a6d0-9c2b1e7f4a63")

# wixl 0.101 writes no text outside ASCII into the tables (a Japanese name
# or description comes out empty): the WiX source is ASCII, the Japanese
# files have ASCII names in it, and their names and every Japanese text are
# set afterwards (below).
set(japanese_names "使い方.txt" "ソースコード.txt")

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${stage}/tkmmaker.exe")
    message(FATAL_ERROR "windows-msi: no tkmmaker.exe staged in ${stage}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/windows-sign.cmake")

# A GUID as Windows Installer writes it: braces, upper case (ICE03).
function(guid_of name out)
    string(UUID guid NAMESPACE "${namespace}" NAME "${name}" TYPE SHA1 UPPER)
    set(${out} "${guid}" PARENT_SCOPE)
endfunction()
# An id for WiX of a path in the tree: stable, and within WiX's 72 characters.
function(wix_id kind path out)
    string(SHA1 hash "${path}")
    string(SUBSTRING "${hash}" 0 20 hash)
    set(${out} "${kind}${hash}" PARENT_SCOPE)
endfunction()
function(xml_escape text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The folder and what lies under it, as Directory and Component elements;
# the SQL that gives the Japanese files their names, and the binaries'
# paths by their File ids.
set(components)
set(renames)
set(binaries)
function(wix_folder folder indent out)
    set(xml "")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/${folder}*")
    list(SORT entries)
    foreach(entry IN LISTS entries)
        get_filename_component(name "${entry}" NAME)
        if(NOT name MATCHES "^[ -~]*$")
            list(FIND japanese_names "${name}" index)
            if(index LESS 0 OR IS_DIRECTORY "${stage}/${entry}")
                message(FATAL_ERROR "windows-msi: ${entry} has no ASCII stand-in (wixl writes none other)")
            endif()
            math(EXPR number "${index} + 1")
            set(japanese "${name}")
            set(name "JA~${number}.TXT")
        endif()
        xml_escape("${name}" xml_name)
        if(IS_DIRECTORY "${stage}/${entry}")
            wix_id(d "${entry}" id)
            wix_folder("${entry}/" "${indent}  " inner)
            string(APPEND xml "${indent}<Directory Id=\"${id}\" Name=\"${xml_name}\">\n"
                              "${inner}${indent}</Directory>\n")
        else()
            wix_id(c "${entry}" id)
            wix_id(f "${entry}" file_id)
            guid_of("${entry}" guid)
            if(name MATCHES "^JA~")
                list(APPEND renames "UPDATE File SET FileName = '${name}|${japanese}' WHERE File = '${file_id}'")
            endif()
            if(name MATCHES "\\.(exe|dll)$")
                list(APPEND binaries "${file_id}=${stage}/${entry}")
            endif()
            # wixl takes only paths relative to the folder it runs in.
            file(RELATIVE_PATH source "${CPACK_TOPLEVEL_DIRECTORY}" "${stage}/${entry}")
            xml_escape("${source}" source)
            string(APPEND xml "${indent}<Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
                              "${indent}  <File Id=\"${file_id}\" Name=\"${xml_name}\" "
                              "Source=\"${source}\" KeyPath=\"yes\"/>\n"
                              "${indent}</Component>\n")
            list(APPEND components "${id}")
        endif()
    endforeach()
    set(components "${components}" PARENT_SCOPE)
    set(renames "${renames}" PARENT_SCOPE)
    set(binaries "${binaries}" PARENT_SCOPE)
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
wix_folder("" "          " files)

set(version "${CPACK_PACKAGE_VERSION}")
guid_of("tkmMaker ${version}" product_code)
guid_of("Start menu and App Paths" menu_guid)
guid_of("Desktop shortcut" desktop_guid)
set(component_refs "")
foreach(id IN LISTS components ITEMS menu desktop)
    string(APPEND component_refs "      <ComponentRef Id=\"${id}\"/>\n")
endforeach()
set(app_paths "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tkmmaker-cli.exe")
set(nsis_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\tkmMaker")
# The running check, signed as the binaries are.
set(running_check "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker-msi-check.dll")
file(COPY_FILE "${CPACK_TKM_MSI_CHECK}" "${running_check}")
tkm_sign("${running_check}")

# Stand-ins where wixl takes no Japanese; the texts are set below.
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.wxs" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"${product_code}\" Name=\"tkmMaker\" Language=\"1041\" Version=\"${version}\"
           Manufacturer=\"tkmMaker\" UpgradeCode=\"${upgrade_code}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Languages=\"1041\" Manufacturer=\"tkmMaker\" Description=\"tkmMaker ${version}\"/>
    <MajorUpgrade DowngradeErrorMessage=\"downgrade\"/>
    <Media Id=\"1\" Cabinet=\"tkmmaker.cab\" EmbedCab=\"yes\"/>
    <Icon Id=\"tkmmaker.ico\" SourceFile=\"tkmmaker.ico\"/>
    <Binary Id=\"RunningCheck\" SourceFile=\"tkmmaker-msi-check.dll\"/>
    <Property Id=\"ARPPRODUCTICON\" Value=\"tkmmaker.ico\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <Property Id=\"ARPNOREPAIR\" Value=\"1\"/>
    <Property Id=\"ARPCOMMENTS\" Value=\"comments\"/>
    <Property Id=\"ARPCONTACT\" Value=\"contact\"/>
    <Property Id=\"REBOOT\" Value=\"ReallySuppress\"/>
    <!-- The desktop shortcut stays through an upgrade: the choice of the install. -->
    <Property Id=\"DESKTOPSHORTCUT\">
      <RegistrySearch Id=\"desktopShortcut\" Root=\"HKLM\" Key=\"Software\\tkmMaker\"
                      Name=\"DesktopShortcut\" Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <Property Id=\"NSIS_MACHINE\">
      <RegistrySearch Id=\"nsisMachine\" Root=\"HKLM\" Key=\"${nsis_key}\" Name=\"UninstallString\"
                      Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <Property Id=\"NSIS_USER\">
      <RegistrySearch Id=\"nsisUser\" Root=\"HKCU\" Key=\"${nsis_key}\" Name=\"UninstallString\"
                      Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <Condition Message=\"nsis\">Installed OR NOT (NSIS_MACHINE OR NSIS_USER)</Condition>
    <CustomAction Id=\"SetInstallLocation\" Property=\"ARPINSTALLLOCATION\" Value=\"[INSTALLDIR]\"/>
    <CustomAction Id=\"FindRunningTkmMaker\" BinaryKey=\"RunningCheck\" DllEntry=\"FindRunningTkmMaker\"
                  Execute=\"immediate\" Return=\"check\"/>
    <InstallExecuteSequence>
      <Custom Action=\"SetInstallLocation\" After=\"CostFinalize\"/>
      <Custom Action=\"FindRunningTkmMaker\" After=\"SetInstallLocation\"/>
    </InstallExecuteSequence>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"ProgramFiles64Folder\">
        <Directory Id=\"INSTALLDIR\" Name=\"tkmMaker\">
${files}        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <Component Id=\"menu\" Guid=\"${menu_guid}\" Win64=\"yes\">
          <Shortcut Id=\"menuShortcut\" Name=\"tkmMaker\" Target=\"[INSTALLDIR]tkmmaker.exe\"
                    WorkingDirectory=\"INSTALLDIR\" Icon=\"tkmmaker.ico\"/>
          <RegistryValue Root=\"HKLM\" Key=\"${app_paths}\" Type=\"string\"
                         Value=\"[INSTALLDIR]tkmmaker-cli.exe\" KeyPath=\"yes\"/>
          <RegistryValue Root=\"HKLM\" Key=\"${app_paths}\" Name=\"Path\" Type=\"string\"
                         Value=\"[INSTALLDIR]\"/>
        </Component>
      </Directory>
      <Directory Id=\"DesktopFolder\">
        <Component Id=\"desktop\" Guid=\"${desktop_guid}\" Win64=\"yes\">
          <Shortcut Id=\"desktopShortcut\" Name=\"tkmMaker\" Target=\"[INSTALLDIR]tkmmaker.exe\"
                    WorkingDirectory=\"INSTALLDIR\" Icon=\"tkmmaker.ico\"/>
          <RegistryValue Root=\"HKLM\" Key=\"Software\\tkmMaker\" Name=\"DesktopShortcut\"
                         Type=\"string\" Value=\"1\" KeyPath=\"yes\"/>
        </Component>
      </Directory>
    </Directory>
    <Feature Id=\"tkmMaker\" Title=\"tkmMaker\" Description=\"feature\" Level=\"1\"
             Display=\"expand\" Absent=\"disallow\">
${component_refs}    </Feature>
  </Product>
</Wix>
")

file(COPY_FILE "${CPACK_TKM_ICON}" "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.ico")
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
set(msi "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
file(REMOVE "${msi}")
execute_process(COMMAND "${WIXL}" --arch x64 -o "${msi}" tkmmaker.wxs
                WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wixl made no MSI of ${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.wxs")
endif()

# The texts, by SQL into a database of code page 932.
set(publisher "${CPACK_TKM_PUBLISHER}")
set(comments "正の数・負の数の足し算ドリルのファイルを作成します")
set(sql
    "UPDATE Property SET Value = 'tkmMaker（TKM自動作成）' WHERE Property = 'ProductName'"
    "UPDATE Property SET Value = '${publisher}' WHERE Property = 'Manufacturer'"
    "UPDATE Property SET Value = '${publisher}' WHERE Property = 'ARPCONTACT'"
    "UPDATE Property SET Value = '${comments}' WHERE Property = 'ARPCOMMENTS'"
    # (| for the ; of the list, which a CMake list cannot hold.)
    "UPDATE Property SET Value = 'WIX_DOWNGRADE_DETECTED|WIX_UPGRADE_DETECTED|DESKTOPSHORTCUT|NSIS_MACHINE|NSIS_USER' WHERE Property = 'SecureCustomProperties'"
    "UPDATE Feature SET Title = 'tkmMaker', Description = 'tkmMaker の本体です。' WHERE Feature = 'tkmMaker'"
    "UPDATE Shortcut SET Description = '正の数・負の数の足し算ドリルを作ります'"
    # (Removed with the rest, whatever the property is then.)
    "UPDATE Component SET Condition = 'DESKTOPSHORTCUT = 1 OR REMOVE~=\"ALL\"' WHERE Component = 'desktop'"
    "UPDATE LaunchCondition SET Description = '新しい版の tkmMaker がインストールされています。' WHERE Description = 'downgrade'"
    "UPDATE LaunchCondition SET Description = 'tkmMaker がセットアップ（setup.exe）でインストールされています。先にそれをアンインストールしてください。' WHERE Description = 'nsis'"
    # An error action: the message, and msiexec fails (1603) before any file is touched.
    "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('RefuseWhileRunning', 19, '', 'tkmMaker が動いています。tkmMaker のウィンドウをすべて閉じてから、もう一度実行してください。')"
    "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('RefuseWhileRunning', 'TKM_RUNNING', 1003)"
    ${renames})
if(CPACK_TKM_HOMEPAGE_URL)
    # msibuild's SQL has no way to write a quote inside a text.
    if(CPACK_TKM_HOMEPAGE_URL MATCHES "'")
        message(FATAL_ERROR "windows-msi: the homepage's address has a quote: ${CPACK_TKM_HOMEPAGE_URL}")
    endif()
    foreach(property ARPURLINFOABOUT ARPHELPLINK)
        list(APPEND sql "INSERT INTO Property (Property, Value) VALUES ('${property}', '${CPACK_TKM_HOMEPAGE_URL}')")
    endforeach()
endif()
# Each EXE and DLL with its version, as Windows Installer compares them.
set(paths)
foreach(binary IN LISTS binaries)
    string(REGEX REPLACE "^[^=]*=" "" path "${binary}")
    list(APPEND paths "${path}")
endforeach()
execute_process(COMMAND "${CPACK_TKM_PYTHON}" "${CPACK_TKM_SOURCE_DIR}/packaging/windows/fileversions.py" ${paths}
                OUTPUT_VARIABLE versions COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" versions "${versions}")
foreach(binary IN LISTS binaries)
    string(REGEX MATCH "^[^=]*" file_id "${binary}")
    string(REGEX REPLACE "^[^=]*=" "" path "${binary}")
    foreach(line IN LISTS versions)
        if(line MATCHES "^(.*)\t([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL path)
            list(APPEND sql "UPDATE File SET Version = '${CMAKE_MATCH_2}' WHERE File = '${file_id}'")
        endif()
    endforeach()
endforeach()
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/codepage.idt" "\r\n\r\n932\t_ForceCodepage\r\n")
execute_process(COMMAND "${MSIBUILD}" "${msi}" -i codepage.idt
                WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
foreach(query IN LISTS sql)
    if(query MATCHES "SecureCustomProperties")
        string(REPLACE "|" ";" query "${query}")
    endif()
    execute_process(COMMAND "${MSIBUILD}" "${msi}" -q "${query}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "windows-msi: msibuild could not run ${query}")
    endif()
endforeach()
# The package code names what the package holds: the same tree, the same code.
set(contents "${version}")
file(GLOB_RECURSE staged RELATIVE "${stage}" "${stage}/*")
list(SORT staged)
foreach(file IN LISTS staged)
    file(SHA256 "${stage}/${file}" hash)
    string(APPEND contents "\n${file}=${hash}")
endforeach()
file(READ "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.wxs" wxs)
string(SHA256 hash "${contents}\n${wxs}\n${sql}")
guid_of("${hash}" package_code)
execute_process(COMMAND "${MSIBUILD}" "${msi}" -s "tkmMaker ${version}" "tkmMaker" "x64;1041" "{${package_code}}"
                WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "msibuild could not finish ${msi}")
endif()
tkm_sign("${msi}")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")

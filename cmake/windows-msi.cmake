# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The MSI, made by CPack's External generator from the tree that the install
# rules stage (the same as the zip's and the NSIS installer's): a WiX source
# with one component per file, built by wixl (Debian's msitools).  Per
# machine, into Program Files\tkmMaker, with a Start-menu entry for every user
# and an App Paths entry for tkmmaker-cli.exe.  The UpgradeCode never changes,
# so that a newer MSI replaces an older one in place (MajorUpgrade); the
# component ids are derived from the files' paths, so that each file keeps
# its id from one version to the next.
#   cpack -G External   (CPackConfig.cmake names this script)
cmake_minimum_required(VERSION 3.25)

set(upgrade_code "6f1c9a57-3e0b-4d7a-9b8e-2c4f5a1d7e30")
# Namespace of the component ids.
set(namespace "b7e9d3a2-58c4-4f1e-a6d0-9c2b1e7f4a63")

# wixl 0.101 writes no text outside ASCII into the tables (a Japanese name
# or description comes out empty, whatever the code page): the MSI's tables
# are ASCII, and the two Japanese texts of the package have ASCII names in it.
set(ascii_names "使い方.txt=README-ja.txt" "ソースコード.txt=SOURCE.txt")

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${stage}/tkmmaker.exe")
    message(FATAL_ERROR "windows-msi: no tkmmaker.exe staged in ${stage}")
endif()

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

# The folder and what lies under it, as Directory and Component elements.
set(components)
function(wix_folder folder indent out)
    set(xml "")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/${folder}*")
    list(SORT entries)
    foreach(entry IN LISTS entries)
        get_filename_component(name "${entry}" NAME)
        if(NOT name MATCHES "^[ -~]*$")
            set(ascii_name ${ascii_names})
            list(FILTER ascii_name INCLUDE REGEX "^${name}=")
            if(NOT ascii_name)
                message(FATAL_ERROR "windows-msi: no ASCII name for ${entry} (wixl writes none other)")
            endif()
            string(REGEX REPLACE "^[^=]*=" "" name "${ascii_name}")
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
            string(UUID guid NAMESPACE "${namespace}" NAME "${entry}" TYPE SHA1)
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
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
wix_folder("" "          " files)

string(UUID menu_guid NAMESPACE "${namespace}" NAME "Start menu and App Paths" TYPE SHA1)
set(component_refs "")
foreach(id IN LISTS components ITEMS menu)
    string(APPEND component_refs "      <ComponentRef Id=\"${id}\"/>\n")
endforeach()
set(version "${CPACK_PACKAGE_VERSION}")
xml_escape("${CPACK_TKM_COMPANY}" company)
set(homepage "")
if(CPACK_TKM_HOMEPAGE_URL)
    xml_escape("${CPACK_TKM_HOMEPAGE_URL}" url)
    set(homepage "    <Property Id=\"ARPURLINFOABOUT\" Value=\"${url}\"/>\n")
endif()
set(app_paths "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tkmmaker-cli.exe")

file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.wxs" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"tkmMaker\" Language=\"1041\" Codepage=\"1252\" Version=\"${version}\"
           Manufacturer=\"${company}\" UpgradeCode=\"${upgrade_code}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Languages=\"1041\" SummaryCodepage=\"1252\" Manufacturer=\"${company}\"
             Description=\"tkmMaker ${version}\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A newer tkmMaker is installed.\"/>
    <Media Id=\"1\" Cabinet=\"tkmmaker.cab\" EmbedCab=\"yes\"/>
    <Icon Id=\"tkmmaker.ico\" SourceFile=\"tkmmaker.ico\"/>
    <Property Id=\"ARPPRODUCTICON\" Value=\"tkmmaker.ico\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <Property Id=\"ARPNOREPAIR\" Value=\"1\"/>
${homepage}    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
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
    </Directory>
    <Feature Id=\"tkmMaker\" Level=\"1\">
${component_refs}    </Feature>
  </Product>
</Wix>
")

file(COPY_FILE "${CPACK_TKM_ICON}" "${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.ico")
find_program(WIXL wixl REQUIRED)
set(msi "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
execute_process(COMMAND "${WIXL}" --arch x64 -o "${msi}" tkmmaker.wxs
                WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wixl made no MSI of ${CPACK_TOPLEVEL_DIRECTORY}/tkmmaker.wxs")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")

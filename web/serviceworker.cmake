# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the service worker from its template: the files it keeps for use
# offline, those it keeps once the page has fetched them (LATER), and a
# version made of all their contents, so that a page built anew
# replaces the old one's files in the devices that kept them.
set(contents "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND contents "${file} ${hash}\n")
    string(APPEND list "  './${file}',\n")
endforeach()
set(later "")
foreach(file IN LISTS LATER)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND contents "${file} ${hash}\n")
    string(APPEND later "  './${file}',\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 TKM_CACHE_VERSION)
set(TKM_CACHED_FILES "${list}")
set(TKM_LATER_FILES "${later}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

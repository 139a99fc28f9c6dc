; SPDX-FileCopyrightText: 2026 tkmMaker developers
; SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\tkmMaker, with a Start menu entry and an
; uninstaller that takes away everything it put there.  scripts/windows-package
; runs makensis with VERSION, OUTFILE, ICON and LISTS: the folder of
; install.nsh and uninstall.nsh, which list the package's files one by one.
Target amd64-unicode
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "tkmMaker"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\tkmMaker"
BrandingText "tkmMaker ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tkmMaker"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LoadLanguageFile "${NSISDIR}/Contrib/Language files/Japanese.nlf"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "tkmMaker"
VIAddVersionKey /LANG=1041 "FileDescription" "tkmMaker ${VERSION} setup"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "GPL-3.0-or-later"

Section
    SetShellVarContext current
    !include "${LISTS}/install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Started from the menu, the program writes its drills into Documents.
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\tkmMaker.lnk" "$INSTDIR\tkmmaker.exe" "" \
        "$INSTDIR\tkmmaker.exe" 0 SW_SHOWNORMAL "" "正の数・負の数の足し算ドリルを作ります"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "tkmMaker"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "tkmMaker developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tkmmaker.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\tkmMaker.lnk"
    ; File by file, so that nothing of the user's in the folder goes with it.
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

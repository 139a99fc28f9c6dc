// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The MSI's custom action that finds a running tkmMaker before any file is
// touched: Windows opens no running program's file for writing, so a program
// of the install folder that cannot be opened so is running.  It sets
// TKM_RUNNING, on which the MSI refuses with its own message; it never fails
// itself, so that an install folder that is not there yet is no error.
// It runs from the MSI's Binary table, in a folder of its own, with nothing
// beside it: plain C against Windows' own DLLs.
#include <windows.h>

// After windows.h, which they need.
#include <msi.h>
#include <msiquery.h>

static int inUse(const wchar_t *folder, const wchar_t *name)
{
    wchar_t path[MAX_PATH + 64];
    if (lstrlenW(folder) + lstrlenW(name) >= MAX_PATH + 64)
        return 0;
    lstrcpyW(path, folder);
    lstrcatW(path, name);
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

__declspec(dllexport) UINT __stdcall FindRunningTkmMaker(MSIHANDLE install)
{
    wchar_t folder[MAX_PATH];
    DWORD length = MAX_PATH;
    if (MsiGetPropertyW(install, L"INSTALLDIR", folder, &length) != ERROR_SUCCESS || length == 0)
        return ERROR_SUCCESS;
    if (inUse(folder, L"tkmmaker.exe") || inUse(folder, L"tkmmaker-cli.exe"))
        MsiSetPropertyW(install, L"TKM_RUNNING", L"1");
    return ERROR_SUCCESS;
}

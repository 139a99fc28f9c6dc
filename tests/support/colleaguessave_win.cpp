// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colleaguessave.h"

#include <windows.h>

// Opens an existing file for reading and writing but shares only reading, so the open handle
// itself is the hold; a failed open leaves holds() false.
ColleaguesSave::ColleaguesSave(const QString &fileName)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(fileName.utf16()),
                                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        m_handle = reinterpret_cast<qintptr>(file);
}

void ColleaguesSave::release()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    // The destructor calls release() again after an explicit one; -1 keeps it from closing the
    // handle twice.
    m_handle = -1;
}

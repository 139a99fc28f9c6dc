// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileidentity.h"

#include <QDir>

#include <windows.h>

std::optional<FileIdentity::Identity> FileIdentity::of(const QString &path)
{
    // No access is asked for: the identity of a file that is open elsewhere,
    // or that may not be read, is known all the same.
    const HANDLE file =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), 0,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    return Identity{quint64(information.dwVolumeSerialNumber),
                    quint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow,
                    {}};
}

Qt::CaseSensitivity FileIdentity::nameCase()
{
    return Qt::CaseInsensitive;
}

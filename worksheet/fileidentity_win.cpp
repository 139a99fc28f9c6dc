// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileidentity.h"

#include "windowspath.h"

#include <windows.h>

namespace {

struct Found
{
    quint64 volume = 0;
    quint64 file = 0;
    bool folder = false;
};

// What the system opens for `path`, its links followed.  No access is asked
// for: the identity of a file that is open elsewhere, or that may not be
// read, is known all the same.
std::optional<Found> open(const QString &path, DWORD &error)
{
    const HANDLE file = ::CreateFileW(WindowsPath::wide(WindowsPath::native(path)), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = ::GetFileInformationByHandle(file, &information);
    error = known ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    return Found{quint64(information.dwVolumeSerialNumber),
                 quint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow,
                 bool(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)};
}

} // namespace

std::optional<FileIdentity::Identity> FileIdentity::of(const QString &path)
{
    DWORD error = ERROR_SUCCESS;
    if (const auto there = open(path, error))
        return Identity{there->volume, there->file, {}};
    // A link to a name that is not there is replaced by the save as a file
    // of its own, so it counts as its name, as any name not there yet does.
    if (error != ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    // Its folder as the system finds it ("/", "." and ".." taken as Windows
    // takes them, as text before any link), and its last part as the file
    // would be named.
    const QString whole = WindowsPath::full(path);
    const qsizetype separator = whole.lastIndexOf(u'\\');
    const QString last = whole.sliced(separator + 1);
    if (separator < 0 || last.isEmpty() || last == u"." || last == u"..")
        return std::nullopt;
    // With its separator, so that a drive's root is the folder, not the drive.
    const auto folder = open(whole.left(separator + 1), error);
    if (!folder || !folder->folder)
        return std::nullopt;
    return Identity{folder->volume, folder->file, last};
}

Qt::CaseSensitivity FileIdentity::nameCase()
{
    return Qt::CaseInsensitive;
}

bool FileIdentity::isDeviceName(const QString &path)
{
    return WindowsPath::isDeviceName(
        QStringView(path).sliced(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1));
}

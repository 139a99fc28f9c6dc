// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowspath.h"

#include <windows.h>

namespace {

// The longest whole path that every call takes in its plain form: a folder's
// is MAX_PATH less the 12 characters of an 8.3 file name inside it.
constexpr qsizetype longestPlain = MAX_PATH - 12 - 1;

// A path that the system takes as it is: \\?\… or a device's \\.\….
bool isVerbatim(const QString &path)
{
    return path.startsWith(u"\\\\?\\") || path.startsWith(u"\\\\.\\");
}

} // namespace

QString WindowsPath::full(const QString &path)
{
    if (path.isEmpty())
        return path;
    // Asked twice at most: once for the size, once for the path.
    DWORD size = MAX_PATH;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString whole(qsizetype(size), Qt::Uninitialized);
        const DWORD length =
            GetFullPathNameW(wide(path), size, reinterpret_cast<wchar_t *>(whole.data()), nullptr);
        if (length == 0)
            return path;
        if (length < size) {
            whole.truncate(qsizetype(length));
            return whole;
        }
        size = length;
    }
    return path;
}

QString WindowsPath::extended(const QString &path)
{
    if (isVerbatim(path))
        return path;
    const QString whole = full(path);
    if (isVerbatim(whole))
        return whole;
    if (whole.startsWith(u"\\\\"))
        return u"\\\\?\\UNC\\" + whole.sliced(2);
    return u"\\\\?\\" + whole;
}

QString WindowsPath::native(const QString &path)
{
    if (path.size() <= longestPlain && full(path).size() <= longestPlain)
        return path;
    return extended(path);
}

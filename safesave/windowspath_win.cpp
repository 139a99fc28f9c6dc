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

// The names that Windows keeps for its devices, with any extension: a file
// named CON.tkm cannot be made, and writing to it would reach the console.
// The digits of COM and LPT include 0 and the superscripts ¹ ² ³, which
// Windows takes for 1 2 3 there.
bool WindowsPath::isDeviceName(QStringView fileName)
{
    static const char16_t *const devices[] = {u"CON", u"PRN",    u"AUX",
                                              u"NUL", u"CONIN$", u"CONOUT$"};
    const QStringView stem = fileName.left(fileName.indexOf(u'.')).trimmed();
    for (const char16_t *device : devices)
        if (stem.compare(QStringView(device), Qt::CaseInsensitive) == 0)
            return true;
    if (stem.size() != 4)
        return false;
    const QStringView port = stem.left(3);
    const bool portName = port.compare(u"COM", Qt::CaseInsensitive) == 0 ||
                          port.compare(u"LPT", Qt::CaseInsensitive) == 0;
    return portName && QStringView(u"0123456789\u00B9\u00B2\u00B3").contains(stem[3]);
}

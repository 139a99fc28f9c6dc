// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Paths as Windows' own calls take them at any length.  A plain path past
// MAX_PATH works only where the LongPathsEnabled policy is set (the manifest's
// longPathAware alone is not enough), which a school's PCs seldom have; the
// \\?\ form works everywhere, but the system then takes it as it is: no "/",
// no "." or "..", no relative part.  Every path that the Windows file layer
// gives the system goes through native() (windowspath_win.cpp).
namespace WindowsPath {

// The whole path, as the system makes it: against the working folder, with
// "/" as "\" and "." and ".." taken away.  The path itself where the system
// cannot make it whole.
QString full(const QString &path);

// full() in the \\?\ form: \\?\C:\… for a drive, \\?\UNC\server\share\… for
// a share.  A path in that form already, or one of a device (\\.\…), as it is.
QString extended(const QString &path);

// What to give the system: the path as it is while its whole form is short
// enough for every call (folders have a lower limit than files), otherwise
// extended().
QString native(const QString &path);

// Whether a file name (the last part of a path) is one that Windows keeps for
// a device, with any extension (CON, NUL, COM1, CONIN$ …): no file can have
// it, and writing to it would reach the device.
bool isDeviceName(QStringView fileName);

// A native() path as a Windows call takes it; valid while `path` lives.
inline const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

} // namespace WindowsPath

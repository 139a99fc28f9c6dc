// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// Which file a name is, as the system tells it: one file for each kind of
// system (fileidentity_unix.cpp, fileidentity_win.cpp).
namespace FileIdentity {

// A file that is there: its device and inode (POSIX), or its volume's serial
// number and its index (Windows), with an empty name.  A name that is not
// there yet: the same of the folder that the system finds for it, its links
// and ".." taken as the system takes them, and the last part of the name.
struct Identity
{
    quint64 volume = 0;
    quint64 file = 0;
    QString name;
};

// Whether two names that differ only in case are one file: on Windows they
// are.
Qt::CaseSensitivity nameCase();

// The identity of what `path` leads to, its links followed (a link to a name
// that is not there yet too); none where not even its folder is there.
std::optional<Identity> of(const QString &path);

// Whether the last part of `path` is a name that the system keeps for a
// device, which no file can have (Windows: CON, NUL, COM1 … with any
// extension); never on POSIX, where a device is a file that is there.
bool isDeviceName(const QString &path);

inline bool operator==(const Identity &a, const Identity &b)
{
    return a.volume == b.volume && a.file == b.file && a.name.compare(b.name, nameCase()) == 0;
}

} // namespace FileIdentity

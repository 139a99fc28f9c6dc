// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <utility>

// Which file a name is, as the system tells it: one file for each kind of
// system (fileidentity_unix.cpp, fileidentity_win.cpp).
namespace FileIdentity {

// The device and the inode (POSIX), or the volume's serial number and the
// file's index (Windows), of the file that `path` leads to, its links
// followed; none where there is no file.
std::optional<std::pair<quint64, quint64>> of(const QString &path);

// Whether two names that differ only in case are one file: on Windows they
// are.
Qt::CaseSensitivity nameCase();

} // namespace FileIdentity

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileidentity.h"

#include <QFile>

#include <sys/stat.h>

// Identifies a file through stat(), which follows symbolic links, and compares names with case.
std::optional<std::pair<quint64, quint64>> FileIdentity::of(const QString &path)
{
    struct stat status;
    // A link whose target is missing fails here too, and so has no identity.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair{quint64(status.st_dev), quint64(status.st_ino)};
}

Qt::CaseSensitivity FileIdentity::nameCase()
{
    return Qt::CaseSensitive;
}

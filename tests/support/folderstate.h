// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tempworkdir.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace FolderState {

// Every entry below the working directory: each file with its size and a
// hash of its bytes, each folder, each link with where it points.  What must
// be the same after a failed run.
inline std::map<QString, QString> snapshot()
{
    std::map<QString, QString> entries;
    QDirIterator it(QStringLiteral("."),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            entries[path] = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isDir()) {
            entries[path] = QStringLiteral("folder");
        } else if (!info.isFile()) {
            entries[path] = QStringLiteral("special file");
        } else {
            const QByteArray bytes = TempWorkDir::read(path);
            entries[path] = QString::number(bytes.size()) + QStringLiteral(" bytes, sha1 ") +
                            QString::fromLatin1(
                                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        }
    }
    return entries;
}

} // namespace FolderState

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileidentity.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own limit on the links in one path.
constexpr int mostLinks = 40;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

std::optional<FileIdentity::Identity> FileIdentity::of(const QString &path)
{
    QByteArray name = QFile::encodeName(path);
    for (int links = 0; links <= mostLinks; ++links) {
        struct stat there;
        if (::stat(name.constData(), &there) == 0)
            return Identity{quint64(there.st_dev), quint64(there.st_ino), {}};
        if (errno != ENOENT)
            return std::nullopt;
        // A link to a name that is not there yet leads on to that name.
        if (::lstat(name.constData(), &there) == 0 && S_ISLNK(there.st_mode)) {
            QByteArray to(qsizetype(there.st_size > 0 ? there.st_size : 4096) + 1, '\0');
            const ssize_t length = ::readlink(name.constData(), to.data(), size_t(to.size()));
            if (length < 0)
                return std::nullopt;
            to.truncate(length);
            name = to.startsWith('/') ? to : folderOf(name) + '/' + to;
            continue;
        }
        // Not there: its folder as the kernel finds it, which takes a link
        // and then ".." as the save will, not as the text reads.
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray last = name.mid(slash + 1);
        if (last.isEmpty() || last == "." || last == "..")
            return std::nullopt;
        struct stat folder;
        if (::stat(folderOf(name).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            return std::nullopt;
        return Identity{quint64(folder.st_dev), quint64(folder.st_ino), QFile::decodeName(last)};
    }
    return std::nullopt;
}

Qt::CaseSensitivity FileIdentity::nameCase()
{
    return Qt::CaseSensitive;
}

bool FileIdentity::isDeviceName(const QString &)
{
    return false;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outputfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where a name leads: the file's own links followed as far as they go (a
// link to a name that does not exist yet too), and its folder as it really
// is, "..", links and all.
QString resolved(const QString &name)
{
    QFileInfo info(name);
    for (int hops = 0; info.isSymbolicLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' +
                           info.fileName());
}

// "と PDF「…」" but "と解答の PDF「…」": a space between Japanese and Latin.
QString spacedBefore(const QString &role)
{
    return role.front().unicode() < 128 ? u' ' + role : role;
}

} // namespace

void OutputFiles::add(const QString &role, const QString &name, Use use)
{
    if (name.isEmpty())
        return;
    m_files.append({role, name, use, resolved(name), FileIdentity::of(name)});
}

QString OutputFiles::whyNotWritable(const File &file)
{
    if (file.use != Use::Written)
        return {};
    const QFileInfo info(file.name);
    const QString last = info.fileName();
    if (last.isEmpty() || last == u"." || last == u"..")
        return QStringLiteral("%1「%2」はフォルダの名前です。ファイルの名前を指定してください。")
            .arg(file.role, file.name);
    if (FileIdentity::isDeviceName(file.name))
        return QStringLiteral("%1「%2」は Windows が装置に使う名前のため、ファイル名にできません。")
            .arg(file.role, file.name);
    if (info.exists() && !info.isFile() && !info.isDir())
        return QStringLiteral("%1「%2」は普通のファイルではないため、置き換えません。")
            .arg(file.role, file.name);
    return {};
}

QString OutputFiles::clash() const
{
    for (const File &file : m_files)
        if (const QString why = whyNotWritable(file); !why.isEmpty())
            return why;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const File &one = m_files[i];
        for (qsizetype j = i + 1; j < m_files.size(); ++j) {
            const File &other = m_files[j];
            const bool same =
                one.identity && other.identity
                    ? *one.identity == *other.identity
                    : one.resolved.compare(other.resolved, FileIdentity::nameCase()) == 0;
            if (same)
                return QStringLiteral("%1「%2」と%3「%4」は同じファイルです。"
                                      "別々のファイルを指定してください。")
                    .arg(one.role, one.name, spacedBefore(other.role), other.name);
        }
    }
    return {};
}

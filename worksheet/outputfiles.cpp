// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outputfiles.h"

#include "fileidentity.h"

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

void OutputFiles::add(const QString &role, const QString &name)
{
    if (name.isEmpty())
        return;
    m_files.append({role, name, resolved(name)});
}

QString OutputFiles::clash() const
{
    // Each file looked up once: a class set has hundreds of drills, and a
    // look-up for every pair of them took the window a noticeable while.
    QList<std::optional<std::pair<quint64, quint64>>> identities;
    identities.reserve(m_files.size());
    for (const File &file : m_files)
        identities << FileIdentity::of(file.resolved);
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const auto &identity = identities[i];
        for (qsizetype j = i + 1; j < m_files.size(); ++j) {
            const bool sameName =
                m_files[i].resolved.compare(m_files[j].resolved, FileIdentity::nameCase()) == 0;
            if (sameName || (identity && identity == identities[j]))
                return QStringLiteral("%1「%2」と%3「%4」は同じファイルです。"
                                      "別々のファイルを指定してください。")
                    .arg(m_files[i].role, m_files[i].name, spacedBefore(m_files[j].role),
                         m_files[j].name);
        }
    }
    return {};
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

// The files that one command reads and writes (the drills, the PDFs, a drill
// read back), and whether two of them are one file: then writing one would
// destroy the other, as a PDF written onto its own drill would.  Two names
// are one file when they lead to the same place once the folders are taken
// as they really are and the file's own links are followed (a link to a
// file that does not exist yet too), or when both are there and are the same
// file on the disk (a hard link): the same device and inode on POSIX, the
// same volume and file index on Windows (fileidentity_*.cpp).
class OutputFiles
{
public:
    // `role` names the file as the user knows it: ドリル, PDF, …; an empty
    // name is no file.
    void add(const QString &role, const QString &name);

    // "ドリル「d.tkm」と PDF「d.tkm」は同じファイルです。…" for the first two
    // that are one file; empty when no two are.
    QString clash() const;

private:
    struct File
    {
        QString role;
        QString name;
        QString resolved;
    };
    QList<File> m_files;
};

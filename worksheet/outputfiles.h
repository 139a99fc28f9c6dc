// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fileidentity.h"

#include <QList>
#include <QString>

#include <optional>

// The files that one command reads and writes (the drills, the PDFs, a drill
// read back), and whether they can be written as named before any of them
// is.  Two names are one file when the system says so (fileidentity_*.cpp):
// the same file where it is there, the same name in the same folder where it
// is not yet, the folders, their links and ".." taken as the system takes
// them; where the system cannot tell (no folder), when the names lead to the
// same place as text.  Writing one would destroy the other, as a PDF written
// onto its own drill would.  A name that can only be a folder's, or that a
// device or a named pipe has, is refused too: its save would fail only after
// the others were written.
class OutputFiles
{
public:
    enum class Use { Written, Read };

    // `role` names the file as the user knows it: ドリル, PDF, …; an empty
    // name is no file.
    void add(const QString &role, const QString &name, Use use = Use::Written);

    // "ドリル「d.tkm」と PDF「d.tkm」は同じファイルです。…" for the first two
    // that are one file, or why a file to be written cannot be; empty when
    // all can be written.
    QString clash() const;

private:
    struct File
    {
        QString role;
        QString name;
        Use use;
        QString resolved;
        std::optional<FileIdentity::Identity> identity;
    };
    static QString whyNotWritable(const File &file);
    QList<File> m_files;
};

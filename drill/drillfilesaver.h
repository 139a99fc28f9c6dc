// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Puts a drill file on disk so that a teacher can never lose one: the bytes
// go to a temporary file beside the target, which replaces the old file only
// when every byte was written.  On any failure the old file is untouched, no
// temporary file is left and nothing stays open.
class DrillFileSaver
{
public:
    struct Failure
    {
        QString reason;   // in Japanese, one line for the status area
        bool oldFileKept; // a file of that name was there, and still is
    };

    // Nothing on success; otherwise why the file could not be written.
    static std::optional<Failure> save(const QString &fileName, QByteArrayView bytes);

    // The name by which Qt finds the file on disk.  A name beginning with ":"
    // would otherwise be taken for one of Qt's built-in resources.
    static QString pathOnDisk(const QString &fileName);

private:
    // The reason to show for a failure with the system's error number
    // (0 when the failure came with none) and the system's own text.
    static QString failureReason(const QString &fileName, int errorNumber,
                                 const QString &systemText);
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"

#include <QByteArrayView>
#include <QString>

#include <variant>

// Reads a drill file back: exactly the bytes that the generation run writes,
// of any kind of drill, and nothing else.  The header block must be one
// kind's byte for byte, every record the eight lines of a problem of that
// kind whose answer is the value of its question and whose message block is
// one row of the praise table, every line must end in CR LF and every byte
// be code page 932.  The first line that breaks any of this is refused, with
// what was expected there.
//
// Nothing here decodes code page 932: the only non-ASCII bytes a drill file
// may hold are those of the fixed texts, which are compared as bytes, and
// the × and ÷ of the questions.
class DrillFileReader
{
public:
    struct Refusal
    {
        int line = 0;   // 1-based; 0 when the file could not be read at all
        QString reason; // in Japanese: what was expected at that line

        // "12 行目: 「cls」の行が必要です。", or the reason alone for line 0.
        QString message() const;
    };

    using Result = std::variant<DrillContent, Refusal>;

    // The content's fileName is left empty: bytes have no name.
    static Result read(QByteArrayView bytes);

    // Reads the file and sets the content's fileName to its name without
    // the folder.  What is not a regular file (a named pipe, a device) is
    // refused before a byte is read, and a file larger than any that this
    // reader takes is refused unread.
    static Result readFile(const QString &fileName);

    // The largest file that read() takes: the longest header block and 32767
    // records of the longest kind.  No drill the run writes is larger.
    static qint64 largestFileBytes();
};

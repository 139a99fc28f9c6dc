// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// Collects the lines of a drill file as the bytes the drill program reads:
// code page 932 (Shift-JIS as Windows has it), every line followed by CR LF,
// no byte-order mark.  The run hands the bytes to the file in one go.
class LineWriter
{
public:
    // text in code page 932, without a line end.
    static QByteArray encode(QStringView text);

    void writeLine(QStringView text);
    // For texts that were encoded once, ahead of time.
    void writeEncodedLine(QByteArrayView encoded);

    // Starts a new file, keeping the memory of the last one.
    void clear();
    void reserve(qsizetype bytes);

    const QByteArray &bytes() const { return m_bytes; }

private:
    // Grows the bytes by a line of textBytes and its CR LF, which are already
    // in place; returns where the text goes.
    char *extend(qsizetype textBytes);

    QByteArray m_bytes;
};

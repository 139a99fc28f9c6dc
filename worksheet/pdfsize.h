// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sheetoptions.h"

#include <QList>
#include <QString>

#include <limits>

// How large the PDF of a worksheet grows, known before anything is painted
// or written, from the counts of problems alone: so that a class set whose
// PDF would be too large for one file is refused before its drills are
// made.  Qt's PDF writer keeps the offsets of a file in a signed 32-bit
// int: a PDF of more bytes than that gets broken offsets, which most readers
// refuse, while the writer reports success.
class PdfSize
{
public:
    static constexpr qint64 largest = std::numeric_limits<qint32>::max();

    // The bytes of the PDF of drills of these counts of problems, from above:
    // each problem as wide as a problem can be, its digits as varied as a
    // drill's are, the pages as full.
    static qint64 estimate(const QList<qsizetype> &problems, const SheetOptions &options);

    // Why one PDF cannot hold the worksheet of drills of these counts, and
    // how to split it, in Japanese; empty when it can.
    static QString problem(const QList<qsizetype> &problems, const SheetOptions &options);

    // What a PDF too large was refused with, for one made already past the
    // estimate.
    static QString tooLarge();

    // Why a PDF or a print stopped where the memory would not hold its pages.
    static QString tooLittleMemory();
};

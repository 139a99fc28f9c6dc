// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <QList>
#include <QString>

// One record of a drill file as the reader found it.
struct DrillProblem
{
    // 加法's two terms; 0 in the other kinds, whose numbers are in the question.
    qint16 term1 = 0;
    qint16 term2 = 0;
    // The true value of the question: term1 + term2 for 加法; a product of
    // three factors needs more than 32 bits.
    qint64 answer = 0;
    int praiseRow = 0; // 1 to 20, the row of the praise table
    // The question line without its line end, in the drill's own notation:
    // "(+5)+(-2) = ", "( 0)+(-3) = ", "(+6)÷(-2) = ", "-3+5-2 = ".
    QString question;

    bool operator==(const DrillProblem &) const = default;
};

// What a drill file holds for a reader who is not the drill program: its
// title and its problems, in the order of the file.
struct DrillContent
{
    QString title;    // header line 2, as the file has it, spaces included
    QString fileName; // the file's name without its folder, for a worksheet to show
    QList<DrillProblem> problems;
    DrillKind kind = DrillKind::Addition; // whose header block the file has
};

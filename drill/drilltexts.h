// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringView>

// The fixed texts of a drill file: the header block that opens every file and
// the praise table that the message blocks take their words from.  Kept as the
// Unicode strings they are and encoded to code page 932 once, on first use.
class DrillTexts
{
public:
    static constexpr int headerLineCount = 20;
    static constexpr int praiseRowCount = 20;

    // line 1 to 20
    static QStringView headerLine(int line);
    static const QByteArray &encodedHeaderLine(int line);

    // row 1 to 20
    static const QByteArray &encodedPraiseWord(int row);
    static const QByteArray &encodedKrcLine(int row);
};

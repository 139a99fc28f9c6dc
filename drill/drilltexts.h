// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// The fixed texts of a drill file: the header block that opens every drill of
// 加法 (KindTexts has the other kinds') and the praise table that the message
// blocks of every kind take their words from.
//
// Each text is kept twice: as the Unicode a reader sees, and as the code page
// 932 bytes the drill program reads.  The bytes are constants rather than the
// output of a converter, because a Qt built without ICU (the usual Windows
// build) has no code page 932 at all; the tests check that both forms agree.
// On the standard library alone, as the problem procedures are.
class DrillTexts
{
public:
    static constexpr int headerLineCount = 20;
    static constexpr int praiseRowCount = 20;

    // line 1 to 20, without its line end
    static std::string_view headerLine(int line);
    static std::u16string_view headerText(int line);

    // row 1 to 20
    static std::string_view praiseWord(int row);
    static std::u16string_view praiseText(int row);
    static std::string_view krcLine(int row); // ASCII: the same in both forms
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drilltexts.h"

#include <array>
#include <string>
#include <string_view>

// Record lines 3 to 7 of a praise row, joined by their line ends: "cls",
// "@mess", the praise word, its KRC line and "@/".  They are the same for
// every problem of the row, so a record copies them as one piece.  Inline:
// every problem of every kind looks one up.
inline std::string_view messageBlock(int row)
{
    using MessageBlocks = std::array<std::string, DrillTexts::praiseRowCount>;
    static const MessageBlocks blocks = [] {
        MessageBlocks joined;
        for (int r = 1; r <= DrillTexts::praiseRowCount; ++r)
            joined[std::size_t(r - 1)] = "cls\r\n@mess\r\n" +
                                         std::string(DrillTexts::praiseWord(r)) + "\r\n" +
                                         std::string(DrillTexts::krcLine(r)) + "\r\n@/";
        return joined;
    }();
    return blocks.at(std::size_t(row - 1));
}

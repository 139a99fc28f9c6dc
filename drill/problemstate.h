// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "integertext.h"

#include <cstdint>

// The fields of the generation state that the problem procedures hand to one
// another, on the standard library alone: the procedures are also built
// without Qt.  Each procedure reads what the one before it set; every
// problem overwrites all of them but `difficulty` before reading them.
//
// Whole numbers are 16-bit, as the drill format was designed around.  The one
// exception is `sum`: two 16-bit terms can add up to more than 16 bits hold,
// and the answer line must be the true sum.  The texts of a problem are ASCII,
// kept inline as the bytes that go into the file.
struct ProblemState
{
    // Set by the run.
    std::int16_t difficulty = 0;

    // Set by Ransuu.
    std::int16_t randTerm = 0;
    std::int16_t randPraise = 0;

    // Set by keisuu.
    std::int16_t term1 = 0;
    std::int16_t term2 = 0;
    std::int16_t praiseIndex = 0;

    // Set by Keisan.
    std::int32_t sum = 0;
    IntegerText answerText;

    // Set by Toi.
    IntegerText term1Str;
    IntegerText term2Str;
    IntegerText term1Text;
    IntegerText term2Text;
};

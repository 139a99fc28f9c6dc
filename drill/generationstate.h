// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "integertext.h"

#include <QString>
#include <QtGlobal>

// The fields that the problem procedures and the generation run hand to one
// another.  Each procedure reads what the one before it set; every problem
// overwrites all of them but `difficulty` before reading them.
//
// Whole numbers are 16-bit, as the drill format was designed around.  The one
// exception is `sum`: two 16-bit terms can add up to more than 16 bits hold,
// and the answer line must be the true sum.  The texts of a problem are ASCII,
// kept inline as the bytes that go into the file.
struct GenerationState
{
    // Set by the run.
    QString fileName;
    qint16 problemCount = 0;
    qint16 difficulty = 0;

    // Set by Ransuu.
    qint16 randTerm = 0;
    qint16 randPraise = 0;

    // Set by keisuu.
    qint16 term1 = 0;
    qint16 term2 = 0;
    qint16 praiseIndex = 0;

    // Set by Keisan.
    qint32 sum = 0;
    IntegerText answerText;

    // Set by Toi.
    IntegerText term1Str;
    IntegerText term2Str;
    IntegerText term1Text;
    IntegerText term2Text;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <QString>

// The hint line that a sheet may carry under its instruction: the two
// worked examples of the drill's header block, each as its heading and its
// first example, in the sheet's own notation.
//
//   ヒント　同じ符号の数の足し算　(+5)+(+2)=(+7)　　違う符号の数の足し算　(+5)+(-2)=(+3)
//
// An example that the header works out over several lines is given as its
// question and its last result: "(+3)-(-5)+(-2)=(+6)".
class SheetHint
{
public:
    static QString of(DrillKind kind);
};

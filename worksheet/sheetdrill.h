// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"
#include "remakecode.h"

#include <optional>

// One drill of a worksheet, with what its pages say to tie them to it: the
// 再作成コード when the drill's seed is known (it was just made), and its
// place in a class set.  Every page also carries the 照合番号 of the content.
struct SheetDrill
{
    DrillContent content{};
    std::optional<RemakeCode> code{}; // none for a drill that was read from a file
    int version = 0;                  // from 1 within a class set of `versions`; 0 alone
    int versions = 0;
};

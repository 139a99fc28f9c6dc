// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <string_view>

// The header block of each kind of drill: 加法's is DrillTexts's, the others'
// are kept here the same way, as Unicode and as code page 932 bytes, which
// the tests check against each other.
class KindTexts
{
public:
    // line 1 to 20, without its line end
    static std::string_view headerLine(DrillKind kind, int line);
    static std::u16string_view headerText(DrillKind kind, int line);
};

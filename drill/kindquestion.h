// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// A question line of one of the kinds that KindProcedures writes, read back:
// exactly the forms it writes, and nothing else.  For the reader of drill
// files, on the standard library alone.
struct KindQuestion
{
    std::array<std::int64_t, 4> numbers{}; // as written
    std::array<char, 3> operators{};       // '+', '-', '*' (×), '/' (÷)
    int count = 0;
    std::int64_t answer = 0; // × and ÷ first, then + and −

    // The question of `line` (without its line end) when it is one that a
    // drill of the kind can hold: its operators, its number of terms, its
    // brackets, every drawn number within 16 bits and every division exact.
    static std::optional<KindQuestion> read(DrillKind kind, std::string_view line);
};

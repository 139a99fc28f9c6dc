// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

// What a drill practises: its kind and the options of that kind.  The
// default, 加法 of two terms with no option, is the drill the program has
// always made, and is made by the problem procedures themselves; every
// other choice by KindProcedures.  On the standard library alone.
enum class DrillKind : std::uint8_t {
    Addition,        // 加法: (+3)+(-5) =
    Subtraction,     // 減法: (+3)-(-5) =
    AddSubBracketed, // 加減, with brackets: (+3)-(-5)+(-2) =
    AddSubPlain,     // 加減, the brackets left out: -3+5-2 =
    Multiplication,  // 乗法: (+3)×(-5) =
    Division,        // 除法: (+15)÷(-5) =
    MulDiv,          // 乗除: (-12)÷(+3)×(-2) =
    Mixed,           // 四則: (+3)+(-4)×(+2) =
};

inline constexpr int drillKindCount = 8;

// Which pairs of signs 加法 and 減法 draw.  A term of 0 has no sign and
// stands beside a term of either sign.
enum class SignRule : std::uint8_t {
    Both,          // 両方
    SameOnly,      // 同符号だけ
    DifferentOnly, // 異符号だけ
};

struct DrillOptions
{
    DrillKind kind = DrillKind::Addition;
    int terms = 0; // 項の数; 0 for the kind's own number (termCount)
    SignRule signs = SignRule::Both;
    bool withZero = false; // 0 を項に含める: a term (never a divisor) may be 0

    friend bool operator==(const DrillOptions &, const DrillOptions &) = default;

    // Nothing chosen: the drill of the problem procedures, byte for byte.
    bool isDefault() const;

    // The number of terms (factors, numbers) of every problem.
    int termCount() const;

    // The options in eight bits (terms, signs, zero) for a code to carry, the
    // same for options that make the same drill; fromPacked gives them back,
    // or nothing for bits that no options have.
    std::uint8_t packed() const;
    static std::optional<DrillOptions> fromPacked(int kind, std::uint8_t options);
};

// Why options or a difficulty cannot make a drill.
enum class DrillOptionsProblem : std::uint8_t {
    TermsNotForKind,    // 項の数 for a kind whose number of terms is fixed
    TermsOutOfRange,    // 加減: 3 or 4; 乗法: 2 or 3
    SignsNotForKind,    // 符号 is for 加法 and 減法 only
    DifficultyBelowOne, // the kinds other than the default need a bound of 1 or more
};

// Nothing when the options can make a drill at that difficulty.  The
// default options take every difficulty, as they always have.
std::optional<DrillOptionsProblem> checkDrillOptions(const DrillOptions &options,
                                                     std::int16_t difficulty);

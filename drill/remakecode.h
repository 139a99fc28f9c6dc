// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Everything that makes a drill again byte for byte, as the 再作成コード
// printed on its worksheet: the kind of drill with its options, the count and
// the difficulty as the run took them, the no-repeat option and the seed of
// the draws.  With the same name the run writes the same file from them.
//
// Written on the standard library alone, so that every build of the core
// (the window's, the command line's, one without Qt) reads a code the same.
//
// The text is made of the 32 letters and digits of Crockford's base 32
// (0-9 and A-Z without I, L, O and U, which are easily misread), in groups of
// four joined by hyphens:
//   - ten symbols of head (50 bits, the highest first): the form (3 bits,
//     2 for this one), the no-repeat option (1), the kind (6: 0 is the
//     addition of two terms), the kind's options (8: 0 for none), the count
//     (16) and the difficulty (16, both as two's complement);
//   - the seed in an even number of symbols, as few as it takes (two for a
//     seed below 1024, fourteen for one from the clock);
//   - two check symbols that make the sum of every symbol's value times its
//     place (1, 2, 3 …) a multiple of 37.
// So every code has an even number of symbols, and a symbol dropped or added
// gives an odd one; 37 is a prime above every symbol's value and every place,
// so a symbol changed, or two symbols swapped, changes the sum by an amount
// that 37 does not divide.  Each of those slips is refused, always.
//
// The form of the codes before this one (eight symbols of head whose first is
// 4 to 7, a seed of any length and one check symbol) caught no dropped symbol;
// such a code is refused with a reason of its own rather than read, so that a
// slip can never make another drill.
struct RemakeCode
{
    std::int16_t count = 0;
    std::int16_t difficulty = 0;
    bool distinctPairs = false;
    std::uint64_t seed = 0;
    // What kind of drill, and its options: 0 and 0 for the addition of two
    // terms, the only kind yet.  Kept in every code, so that other kinds fit
    // into this same form.
    std::uint8_t kind = 0; // below 64
    std::uint8_t kindOptions = 0;

    // Why a text is not a code, for the person who typed it.
    enum class Refusal {
        Empty,                // nothing but hyphens and spaces
        NotASymbol,           // a character that no code holds (see `character`)
        SymbolMissingOrExtra, // an odd number of symbols: one dropped or added
        TooShort,
        TooLong,
        Mistyped,    // the check does not match: a symbol changed, or two swapped
        OldForm,     // a code of the form before this one
        UnknownForm, // a form or a kind that this version does not know
    };
    struct Refused
    {
        Refusal refusal;
        char32_t character = 0; // NotASymbol: the first such character
        int symbols = 0;        // how many symbols the text has
        // Why, in Japanese (UTF-8), one sentence, and what to do about it.
        std::string reason() const;
    };

    // "8000-0180-091A-03".
    std::string text() const;

    // The code of a text that text() wrote, also typed in lower case, with
    // hyphens or spaces anywhere or none, with I, L and O for 1, 1 and 0, and
    // in the full-width forms an input method types (Ａ, ５, －, the
    // ideographic space); otherwise why not.
    static std::variant<RemakeCode, Refused> read(std::u16string_view typed);
    // The same, none when it is not a code.
    static std::optional<RemakeCode> fromText(std::u16string_view typed);

    bool operator==(const RemakeCode &) const = default;
};

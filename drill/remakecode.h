// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// Everything that makes a drill again byte for byte, as the 再作成コード
// printed on its worksheet: the count and the difficulty as the run took
// them, the no-repeat option and the seed of the draws.  With the same name
// the run writes the same file from them.
//
// The text is made of the 32 letters and digits of Crockford's base 32
// (0-9 and A-Z without I, L, O and U, which are easily misread), in groups
// of four joined by hyphens: eight symbols for the count, the difficulty and
// the option, then the seed in as few symbols as it takes (one for a small
// seed, thirteen for one from the clock), then one check symbol (Luhn's
// algorithm, mod 32), which catches any one symbol mistyped and most pairs
// of neighbours swapped.
struct RemakeCode
{
    qint16 count = 0;
    qint16 difficulty = 0;
    bool distinctPairs = false;
    quint64 seed = 0;

    // "0500-2G40-1AX".
    QString text() const;

    // The code of a text that text() wrote, also typed in lower case, with
    // hyphens or spaces anywhere or none, and with I, L and O for 1, 1 and 0;
    // none when it is not one or its check symbol does not match.
    static std::optional<RemakeCode> fromText(const QString &text);

    bool operator==(const RemakeCode &) const = default;
};

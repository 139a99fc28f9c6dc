// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The number helpers that the run and the problem procedures share.

// The number that a text begins with: an optional sign, at least one decimal
// digit, optionally "." and more digits; reading stops at the first character
// that cannot continue the number.  Kept as its digits, so that it is exact
// however many there are: 2.5000000000000000001 is more than 2.5, and 400
// digits are as good as 4.
struct DecimalNumber
{
    bool negative = false;      // never for 0
    std::string wholeDigits;    // ASCII, no leading zero: empty for 0
    std::string fractionDigits; // ASCII, no trailing zero

    friend bool operator==(const DecimalNumber &, const DecimalNumber &) = default;
};

// The number that `text` begins with; a text that does not begin with one
// (the empty text, "abc", ".5", "-.5") is 0.  Digits, signs and the point
// count in their full-width forms too (２０, －３, １２．５), as a Japanese
// input method types them.
DecimalNumber numericValue(QStringView text);

// The number rounded to the nearest integer, a tie going to the even one
// (0.5 gives 0, 1.5 gives 2, 2.5 gives 2, -0.5 gives 0), when that fits in
// a signed 16-bit integer.  Worked on the digits themselves: nothing passes
// through binary floating point.
std::optional<qint16> toInt16(const DecimalNumber &number);

// 7, -3, 0, for the texts a user reads; those of a drill file's lines are
// IntegerText.
QString plainIntegerText(int value);

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// The number helpers that the run and the problem procedures share.

// The nearest integer, a tie going to the even one: 0.5 gives 0, 1.5 gives 2,
// 2.5 gives 2, -0.5 gives 0.
double roundHalfToEven(double value);

// value rounded half to even, when the result fits in a signed 16-bit integer.
std::optional<qint16> toInt16(double value);

// The value of the number that a text begins with: an optional sign, decimal
// digits, optionally "." and more digits; reading stops at the first character
// that cannot continue the number, and a text that does not begin with a
// number is 0.  Digits, signs and the point count in their full-width forms
// too (２０, －３, １２．５), as a Japanese input method types them.
// A number too large for a double gives an infinity of its sign.
double numericValue(QStringView text);

// 7, -3, 0
QString plainIntegerText(int value);

// The integer texts of a drill file's lines, which are ASCII and so the same
// bytes in code page 932.  Written into an existing string, whose memory is
// reused: the problem procedures make several of them for every problem.
void setPlainIntegerText(std::string &text, int value);

// " 7", " 0", "-3": a value of 0 or more gets one leading space.
void setLeadingSpaceIntegerText(std::string &text, int value);

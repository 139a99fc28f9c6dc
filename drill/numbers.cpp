// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbers.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

double roundHalfToEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

std::optional<qint16> toInt16(double value)
{
    const double rounded = roundHalfToEven(value);
    if (!(rounded >= std::numeric_limits<qint16>::min() &&
          rounded <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return qint16(rounded);
}

namespace {

// The ASCII character that a character of a number stands for, or 0 when it
// cannot be part of a number.
char numberCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return char(u);
    if (u >= u'０' && u <= u'９')
        return char('0' + (u - u'０'));
    switch (u) {
    case u'+':
    case u'＋':
        return '+';
    case u'-':
    case u'－':
    case u'−': // U+2212 MINUS SIGN
        return '-';
    case u'.':
    case u'．':
        return '.';
    default:
        return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

double numericValue(QStringView text)
{
    qsizetype next = 0;
    auto peek = [&] { return next < text.size() ? numberCharacter(text[next]) : char(0); };

    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++next;
    }

    std::string digits; // the number without its sign, in ASCII
    bool integerPartIsZero = true;
    while (isDigit(peek())) {
        integerPartIsZero = integerPartIsZero && peek() == '0';
        digits += peek();
        ++next;
    }
    if (peek() == '.') {
        digits += '.';
        ++next;
        while (isDigit(peek())) {
            digits += peek();
            ++next;
        }
    }
    if (digits.empty() || digits == ".")
        return 0.0;

    // Qt's reading of a number in the C locale, which every platform's Qt has
    // (std::from_chars for double is missing from some C++ libraries).  The
    // digits are always a number, so a failure means beyond a double's range:
    // too large for one, or too small to be anything but 0.
    bool inRange = false;
    double magnitude = QByteArrayView(digits.data(), qsizetype(digits.size())).toDouble(&inRange);
    if (!inRange)
        magnitude = integerPartIsZero ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

namespace {

void setIntegerText(std::string &text, int value, bool leadingSpace)
{
    char digits[16];
    char *first = digits;
    if (leadingSpace && value >= 0)
        *first++ = ' ';
    const auto end = std::to_chars(first, std::end(digits), value).ptr;
    // assign() keeps the memory that the text already has.
    text.assign(digits, end);
}

} // namespace

void setPlainIntegerText(std::string &text, int value)
{
    setIntegerText(text, value, false);
}

void setLeadingSpaceIntegerText(std::string &text, int value)
{
    setIntegerText(text, value, true);
}

QString plainIntegerText(int value)
{
    return QString::number(value);
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbers.h"

#include <algorithm>
#include <limits>
#include <string>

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

// Whether the fraction takes the magnitude `whole` up to the next integer.
// Without trailing zeros, a fraction of exactly one half is the digit 5 alone.
bool roundsUp(const std::string &fraction, int whole)
{
    if (fraction.empty())
        return false;
    if (fraction.front() != '5')
        return fraction.front() > '5';
    return fraction.size() > 1 || whole % 2 == 1;
}

} // namespace

DecimalNumber numericValue(QStringView text)
{
    qsizetype next = 0;
    auto peek = [&] { return next < text.size() ? numberCharacter(text[next]) : char(0); };

    DecimalNumber number;
    if (peek() == '+' || peek() == '-') {
        number.negative = peek() == '-';
        ++next;
    }
    if (!isDigit(peek()))
        return {};
    for (; isDigit(peek()); ++next)
        if (!number.wholeDigits.empty() || peek() != '0')
            number.wholeDigits += peek();
    if (peek() == '.')
        for (++next; isDigit(peek()); ++next)
            number.fractionDigits += peek();
    while (!number.fractionDigits.empty() && number.fractionDigits.back() == '0')
        number.fractionDigits.pop_back();
    if (number.wholeDigits.empty() && number.fractionDigits.empty())
        number.negative = false;
    return number;
}

std::optional<qint16> toInt16(const DecimalNumber &number)
{
    // Six whole digits are at least 100000, outside 16 bits however it rounds.
    if (number.wholeDigits.size() > 5)
        return std::nullopt;
    int magnitude = 0;
    for (const char digit : number.wholeDigits)
        magnitude = 10 * magnitude + (digit - '0');
    if (roundsUp(number.fractionDigits, magnitude))
        ++magnitude;
    const int value = number.negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

QString plainIntegerText(int value)
{
    return QString::number(value);
}

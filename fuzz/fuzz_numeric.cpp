// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The numeric value of an arbitrary text, and its 16-bit conversion.

#include "numbers.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool allDigits(const std::string &digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecimalNumber value = numericValue(text);

    // Digits only, without the zeros that change nothing, and no negative 0.
    if (!allDigits(value.wholeDigits) || !allDigits(value.fractionDigits) ||
        value.wholeDigits.starts_with('0') || value.fractionDigits.ends_with('0') ||
        (value.negative && value.wholeDigits.empty() && value.fractionDigits.empty()))
        std::abort();

    // A character that cannot continue a number changes nothing after it.
    if (!(numericValue(QString(text + u'x')) == value))
        std::abort();

    // Four whole digits always fit, six never do; the result is within a
    // half of the number and has its sign.
    const std::optional<qint16> whole = toInt16(value);
    const std::size_t digits = value.wholeDigits.size();
    if ((digits <= 4 && !whole) || (digits >= 6 && whole))
        std::abort();
    if (whole && (value.negative ? *whole > 0 : *whole < 0))
        std::abort();
    if (whole && digits > 0 && std::abs(std::stoi(value.wholeDigits) - std::abs(int(*whole))) > 1)
        std::abort();
    return 0;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The numeric value of an arbitrary text, and its 16-bit conversion.

#include "numbers.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = numericValue(text);
    if (std::isnan(value))
        std::abort();

    // A character that cannot continue a number changes nothing after it.
    if (numericValue(QString(text + u'x')) != value)
        std::abort();

    const std::optional<qint16> whole = toInt16(value);
    if (whole && std::abs(double(*whole) - value) > 0.5)
        std::abort();
    if (!whole && std::abs(value) < 32767)
        std::abort();
    return 0;
}

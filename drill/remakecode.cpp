// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remakecode.h"

#include <QList>

namespace {

// Turns a drill's settings and seed into a short code that can be typed, and back. text() packs
// the settings into a 40-bit head, writes the seed in base 32 and appends a check symbol.
// fromText() turns symbols back into values, then tests length, check symbol, head and seed range
// before it fills a RemakeCode. Both directions share the symbol table and checkValue(), so a
// change to either breaks codes already written.
constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int base = 32;
constexpr int headSymbols = 8;  // 40 bits: format, option, count, difficulty
constexpr int seedSymbols = 13; // at most: 65 bits
constexpr quint64 format = 1;   // of the head's layout, in its top three bits

int valueOf(QChar symbol)
{
    const char16_t c = QChar(symbol).toUpper().unicode();
    switch (c) {
    case u'O':
        return 0;
    case u'I':
    case u'L':
        return 1;
    default:
        break;
    }
    for (int value = 0; value < base; ++value)
        if (c == char16_t(symbols[value]))
            return value;
    return -1;
}

// Luhn mod 32: the value that makes the weighted sum of the symbols and
// itself a multiple of 32, every second symbol from the right doubled.
int checkValue(const QList<int> &values)
{
    int sum = 0;
    int factor = 2;
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        const int addend = factor * values[i];
        // Adds the two base-32 digits of the product: 2 * 20 = 40 counts as 1 + 8 = 9.
        sum += addend / base + addend % base;
        factor = 3 - factor;
    }
    return (base - sum % base) % base;
}

} // namespace

QString RemakeCode::text() const
{
    // The quint16 casts keep a negative number inside its own 16 bits: -1 becomes 65535 and leaves
    // the fields above it alone.
    const quint64 head = format << 37 | quint64(distinctPairs) << 36 |
                         quint64(quint16(count)) << 20 | quint64(quint16(difficulty)) << 4;
    QList<int> values;
    for (int i = headSymbols - 1; i >= 0; --i)
        values << int(head >> (5 * i) & 31);
    QList<int> seedValues;
    quint64 rest = seed;
    // Runs at least once, so that seed 0 still gives a symbol.
    do {
        seedValues.prepend(int(rest % base));
        rest /= base;
    } while (rest > 0);
    values << seedValues;
    values << checkValue(values);

    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += u'-';
        text += QLatin1Char(symbols[values[i]]);
    }
    return text;
}

std::optional<RemakeCode> RemakeCode::fromText(const QString &text)
{
    QList<int> values;
    for (QChar c : text) {
        if (c == u'-' || c == u' ')
            continue;
        const int value = valueOf(c);
        if (value < 0)
            return std::nullopt;
        values << value;
    }
    // From 8 + 1 + 1 = 10 to 8 + 13 + 1 = 22 symbols.
    if (values.size() < headSymbols + 2 || values.size() > headSymbols + seedSymbols + 1)
        return std::nullopt;
    if (checkValue(values.first(values.size() - 1)) != values.last())
        return std::nullopt;

    quint64 head = 0;
    for (int i = 0; i < headSymbols; ++i)
        head = head << 5 | quint64(values[i]);
    if (head >> 37 != format || (head & 15) != 0)
        return std::nullopt;
    quint64 seed = 0;
    for (qsizetype i = headSymbols; i < values.size() - 1; ++i) {
        // Tested before the multiplication, which would wrap around silently: thirteen symbols can
        // hold 65 bits.
        if (seed > (~quint64(0) - quint64(values[i])) / base)
            return std::nullopt; // more than 64 bits
        seed = seed * base + quint64(values[i]);
    }
    RemakeCode code;
    code.distinctPairs = (head >> 36 & 1) != 0;
    // The inner cast drops the fields above, the outer one restores the sign: 65535 becomes -1.
    code.count = qint16(quint16(head >> 20));
    code.difficulty = qint16(quint16(head >> 4));
    code.seed = seed;
    return code;
}

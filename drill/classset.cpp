// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classset.h"

#include "numbers.h"

// Turns a typed count into a checked number of drills, then gives each version its file name and
// its seed, both computed from the arguments alone.
QString ClassSet::memberName(const QString &name, int version, int versions)
{
    // Padding follows the set's size: of 120 versions, number 7 becomes "-007", so names sort in
    // order.
    const int width = int(QString::number(versions).size());
    return name + u'-' + QStringLiteral("%1").arg(version, width, 10, QLatin1Char('0'));
}

quint64 ClassSet::memberSeed(quint64 setSeed, int version)
{
    // Wraps modulo 2^64; the odd multiplier keeps different versions apart, and each step below is
    // reversible, so no two seeds meet.
    quint64 z = setSeed + quint64(version) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::variant<int, QStringList> ClassSet::versionsFrom(const QString &typed)
{
    const QString range =
        QStringLiteral("%1 から %2 までの数を入れてください。").arg(smallest).arg(largest);
    const DecimalNumber number = numericValue(typed);
    const std::optional<qint16> value = toInt16(number);
    if (value && *value >= smallest && *value <= largest)
        return int(*value);
    // Without a 16-bit value, the sign alone picks the message.
    const bool small = value ? *value < smallest : number.negative;
    return QStringList{small ? QStringLiteral("種類の数が小さすぎます。")
                             : QStringLiteral("種類の数が大きすぎます。"),
                       range};
}

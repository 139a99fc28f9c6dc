// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classset.h"

QString ClassSet::memberName(const QString &name, int version, int versions)
{
    // The width comes from the total, so names sort in number order: 2 of 10 becomes "02".
    const int width = int(QString::number(versions).size());
    return name + u'-' + QStringLiteral("%1").arg(version, width, 10, QLatin1Char('0'));
}

quint64 ClassSet::memberSeed(quint64 setSeed, int version)
{
    // The product reaches a version directly, without the seeds before it; overflow wraps modulo
    // 2^64.
    quint64 z = setSeed + quint64(version) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomsource.h"

#include <chrono>

RandomSource::RandomSource() = default;

RandomSource::RandomSource(quint64 fixedSeed) : m_fixedSeed(fixedSeed) {}

void RandomSource::reseed()
{
    m_engine.seed(m_fixedSeed.value_or(clockSeed()));
}

double RandomSource::draw()
{
    // The top 53 bits, scaled by 2^-53: every double k / 2^53 with
    // 0 <= k < 2^53 is equally likely, and 1 is never reached.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

quint64 RandomSource::clockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

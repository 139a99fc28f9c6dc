// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomsource.h"

#include <chrono>

RandomSource::RandomSource() = default;

RandomSource::RandomSource(std::uint64_t fixedSeed) : m_fixedSeed(fixedSeed) {}

void RandomSource::reseed()
{
    // Without a fixed seed each call reads the clock again; with one, each call restarts the same
    // draws. The seed is kept so that lastSeed can report it.
    m_lastSeed = m_fixedSeed.value_or(clockSeed());
    m_engine.seed(*m_lastSeed);
}

std::uint64_t RandomSource::clockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

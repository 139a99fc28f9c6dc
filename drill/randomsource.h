// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniformsource.h"

#include <cstdint>
#include <optional>
#include <random>

// The uniform source of the real program: a 64-bit Mersenne Twister, seeded
// from the clock on every reseed, or from a fixed seed so that a drill can be
// made again byte for byte.
//
// Both the engine and the conversion to [0, 1) are fixed by this class rather
// than left to a standard distribution, whose output differs between standard
// libraries: the same seed gives the same draws on every platform.
//
// Final, with its draw inline: the run's loop, which knows its source is this
// one, calls the engine directly nine times a problem, with no virtual call.
class RandomSource final : public UniformSource
{
public:
    RandomSource(); // seeded from the clock
    explicit RandomSource(std::uint64_t fixedSeed);

    void reseed() override;

    double draw() override
    {
        // The top 53 bits, scaled by 2^-53: every double k / 2^53 with
        // 0 <= k < 2^53 is equally likely, and 1 is never reached.
        return double(m_engine() >> 11) * 0x1.0p-53;
    }

    // The seed of the last reseed, fixed or from the clock, with which the
    // same draws can be made again; none before the first reseed.
    std::optional<std::uint64_t> lastSeed() const { return m_lastSeed; }

private:
    static std::uint64_t clockSeed();

    std::optional<std::uint64_t> m_fixedSeed;
    std::optional<std::uint64_t> m_lastSeed;
    std::mt19937_64 m_engine;
};

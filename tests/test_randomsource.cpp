// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real uniform source: the standard 64-bit Mersenne Twister behind a
// conversion of our own, so that a seed gives the same draws everywhere.

#include "randomsource.h"

#include <gtest/gtest.h>

TEST(RandomSource, IsTheStandardEngineWithAFixedConversion)
{
    // The C++ standard fixes the 10000th output of a default-seeded
    // mt19937_64 (seed 5489).
    RandomSource source(5489);
    source.reseed();
    for (int i = 1; i < 10000; ++i)
        source.draw();
    EXPECT_EQ(source.draw(), double(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(RandomSource, EveryReseedStartsTheSameSequenceOfAFixedSeed)
{
    RandomSource source(42);
    source.reseed();
    const double first = source.draw();
    const double second = source.draw();
    source.reseed();
    EXPECT_EQ(source.draw(), first);
    EXPECT_EQ(source.draw(), second);
}

TEST(RandomSource, DrawsLieInTheHalfOpenUnitInterval)
{
    RandomSource source;
    source.reseed();
    double smallest = 1, largest = 0;
    for (int i = 0; i < 100000; ++i) {
        const double draw = source.draw();
        ASSERT_GE(draw, 0.0);
        ASSERT_LT(draw, 1.0);
        smallest = std::min(smallest, draw);
        largest = std::max(largest, draw);
    }
    EXPECT_LT(smallest, 0.001);
    EXPECT_GT(largest, 0.999);
}

TEST(RandomSource, TheClockSeedsDifferentRuns)
{
    RandomSource source;
    source.reseed();
    const double first = source.draw();
    const double second = source.draw();
    source.reseed();
    EXPECT_FALSE(source.draw() == first && source.draw() == second);
}

TEST(RandomSource, ADrawFromTheClockCanBeMadeAgainFromItsSeed)
{
    RandomSource clock;
    EXPECT_FALSE(clock.lastSeed());
    clock.reseed();
    ASSERT_TRUE(clock.lastSeed());
    RandomSource again(*clock.lastSeed());
    again.reseed();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(again.draw(), clock.draw());
    EXPECT_EQ(again.lastSeed(), clock.lastSeed());
}

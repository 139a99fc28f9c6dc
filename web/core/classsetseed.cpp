// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classsetseed.h"

// Jumps straight to the version-th output by multiplying the step, with no loop; the unsigned
// arithmetic wraps modulo 2^64.
std::uint64_t ClassSetSeed::member(std::uint64_t setSeed, int version)
{
    std::uint64_t z = setSeed + std::uint64_t(version) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

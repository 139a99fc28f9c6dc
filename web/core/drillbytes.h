// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

class DrillFingerprint;

// A drill file's bytes made in memory, for the page: the header block, then
// one record per problem, drawn from a fixed seed through the same problem
// procedures, texts and line writer as the desktop's run, so that the same
// count, difficulty, option and seed give the same file byte for byte.
class DrillBytes
{
public:
    // No two problems with the same pair of terms, as the desktop's
    // 同じ問題を出さない; `count` must not pass distinctPairCount().  Each
    // problem goes into `fingerprint` too, when there is one.
    static std::string make(std::int16_t count, std::int16_t difficulty, std::uint64_t seed,
                            bool distinctPairs, DrillFingerprint *fingerprint = nullptr);

    // How many different (term1, term2) pairs the draws give at a difficulty.
    static std::int64_t distinctPairCount(std::int16_t difficulty);
};

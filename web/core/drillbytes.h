// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <cstdint>
#include <string>

class DrillFingerprint;

// A drill file's bytes made in memory, for the page: the header block of the
// drill's kind, then its problems, through the desktop's own DrillBody from
// a fixed seed, so that the same options, count, difficulty, no-repeat
// option and seed give the same file byte for byte.
class DrillBytes
{
public:
    // No two problems alike with `distinct`, as the desktop's
    // 同じ問題を出さない; `count` must not pass DrillBody::distinctCount().
    // Each problem goes into `fingerprint` too, when there is one.
    static std::string make(const DrillOptions &options, std::int16_t count,
                            std::int16_t difficulty, std::uint64_t seed, bool distinct,
                            DrillFingerprint *fingerprint = nullptr);
};

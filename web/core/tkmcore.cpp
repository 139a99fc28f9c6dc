// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page calls: plain C functions, which cost the module far less than
// a binding library would.  A 64-bit seed crosses as a JavaScript BigInt.

#include "drillbytes.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

namespace {

// The bytes of the drill made last, which the page copies out before it
// makes the next.
std::string lastDrill;

} // namespace

extern "C" {

// Makes a drill and returns where its bytes are; tkm_size() says how many.
EMSCRIPTEN_KEEPALIVE const char *tkm_make(int count, int difficulty, std::uint64_t seed,
                                          int distinctPairs)
{
    lastDrill =
        DrillBytes::make(std::int16_t(count), std::int16_t(difficulty), seed, distinctPairs != 0);
    return lastDrill.data();
}

EMSCRIPTEN_KEEPALIVE int tkm_size()
{
    return int(lastDrill.size());
}

// Lets go of the last drill's bytes.
EMSCRIPTEN_KEEPALIVE void tkm_release()
{
    std::string().swap(lastDrill);
}

EMSCRIPTEN_KEEPALIVE double tkm_distinct_pair_count(int difficulty)
{
    return double(DrillBytes::distinctPairCount(std::int16_t(difficulty)));
}
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The seed of each drill of a class set, as the desktop's
// ClassSet::memberSeed (drill/classset.cpp) derives it, on the standard
// library for the page: SplitMix64's sequence from the set's seed, so that
// the page's set and the desktop's --versions set are the same drills.
namespace ClassSetSeed {

std::uint64_t member(std::uint64_t setSeed, int version); // version from 1

} // namespace ClassSetSeed

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sha256.h"

#include <cstdint>
#include <string>

// The 照合番号 of a drill, as the desktop's ContentFingerprint
// (drill/contentfingerprint.cpp) makes it, on the standard library for the
// page: eight symbols from a SHA-256 of the problems' terms and praise rows
// in order, so that a sheet printed in the page and one printed by the
// desktop from the same drill carry the same number.
class DrillFingerprint
{
public:
    DrillFingerprint();
    void add(std::int16_t term1, std::int16_t term2, int praiseRow);
    std::string text();

private:
    Sha256 m_hash;
};

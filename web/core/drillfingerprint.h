// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"
#include "sha256.h"

#include <cstdint>
#include <string>
#include <string_view>

// The 照合番号 of a drill, as the desktop's ContentFingerprint
// (drill/contentfingerprint.cpp) makes it, on the standard library for the
// page: eight symbols from a SHA-256 of the problems in order (加法's terms,
// the other kinds' questions) and their praise rows, so that a sheet printed
// in the page and one printed by the desktop from the same drill carry the
// same number.
class DrillFingerprint
{
public:
    DrillFingerprint();
    void start(DrillKind kind);
    // A problem of the default drill: its terms as drawn.
    void addTerms(std::int16_t term1, std::int16_t term2, int praiseRow);
    // A problem of any other options: its question line in code page 932.
    void addQuestion(std::string_view question, int praiseRow);
    std::string text();

private:
    Sha256 m_hash;
    DrillKind m_kind = DrillKind::Addition;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfingerprint.h"

DrillFingerprint::DrillFingerprint()
{
    m_hash.add("tkmMaker drill 1\n");
}

void DrillFingerprint::add(std::int16_t term1, std::int16_t term2, int praiseRow)
{
    m_hash.add(std::to_string(term1) + ' ' + std::to_string(term2) + ' ' +
               std::to_string(praiseRow) + '\n');
}

std::string DrillFingerprint::text()
{
    const auto digest = m_hash.result();
    std::uint64_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = bits << 8 | digest[std::size_t(i)];
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string text;
    for (int i = 7; i >= 0; --i) {
        text += symbols[bits >> (5 * i) & 31];
        if (i == 4)
            text += '-';
    }
    return text;
}

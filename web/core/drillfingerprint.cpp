// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfingerprint.h"

#include "kindquestion.h"

DrillFingerprint::DrillFingerprint()
{
    m_hash.add("tkmMaker drill 1\n");
}

void DrillFingerprint::start(DrillKind kind)
{
    m_kind = kind;
    // The kinds but 加法 have no two terms: their questions say what they are.
    if (kind != DrillKind::Addition)
        m_hash.add("kind " + std::to_string(int(kind)) + '\n');
}

void DrillFingerprint::addTerms(std::int16_t term1, std::int16_t term2, int praiseRow)
{
    m_hash.add(std::to_string(term1) + ' ' + std::to_string(term2) + ' ' +
               std::to_string(praiseRow) + '\n');
}

void DrillFingerprint::addQuestion(std::string_view question, int praiseRow)
{
    if (m_kind == DrillKind::Addition) {
        // 加法 with options: its two terms, as the desktop reads them back.
        const auto read = KindQuestion::read(m_kind, question);
        addTerms(read ? std::int16_t(read->numbers[0]) : 0,
                 read ? std::int16_t(read->numbers[1]) : 0, praiseRow);
        return;
    }
    // The question as the desktop keeps it, in UTF-8: × and ÷ for code page
    // 932's 81 7E and 81 80, every other byte ASCII.
    std::string text;
    text.reserve(question.size() + 8);
    for (std::size_t at = 0; at < question.size(); ++at) {
        if (question[at] == '\x81' && at + 1 < question.size() &&
            (question[at + 1] == '\x7e' || question[at + 1] == '\x80')) {
            text += question[at + 1] == '\x7e' ? "\xc3\x97" : "\xc3\xb7";
            ++at;
        } else {
            text += question[at];
        }
    }
    m_hash.add(text + ' ' + std::to_string(praiseRow) + '\n');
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

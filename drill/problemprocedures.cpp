// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "problemprocedures.h"

#include "drilltexts.h"
#include "linewriter.h"
#include "messageblocks.h"
#include "problemstate.h"
#include "randomsource.h"
#include "uniformsource.h"

#include <cstdint>

namespace {

// floor(x) for the products of a draw, which lie well within an int:
// truncation toward zero, and one less where that went up, which only a
// negative value can.  The library's floor, made for every double, takes
// three times the instructions, and the check a longer wait for its result.
int floorOf(double x)
{
    const int truncated = int(x);
    if (x >= 0)
        return truncated;
    return truncated - int(double(truncated) > x);
}

// The term as the question shows it: +5, -2, +12; a zero keeps its leading
// space.
IntegerText signedTermText(std::int16_t term, const IntegerText &leadingSpaceText)
{
    // In place of the leading space.
    return term > 0 ? leadingSpaceText.withFirst('+') : leadingSpaceText;
}

} // namespace

template <typename Source>
ProblemProcedures<Source>::ProblemProcedures(ProblemState &state, Source &source,
                                             LineWriter &writer)
    : m_state(state), m_source(source), m_writer(writer)
{
}

template <typename Source> void ProblemProcedures<Source>::keisuu()
{
    // Each call gives one value that is used: the first a term, the second
    // the other term, the third the praise row.  All three draw all three
    // numbers, so a problem always consumes nine draws.
    Ransuu();
    m_state.term1 = m_state.randTerm;
    Ransuu();
    m_state.term2 = m_state.randTerm;
    Ransuu();
    m_state.praiseIndex = m_state.randPraise;
}

// Inline: keisuu calls it three times a problem.
template <typename Source> inline void ProblemProcedures<Source>::Ransuu()
{
    // floor(...) + 1 is a whole number already, which rounding leaves as it is.
    const double r1 = m_source.draw();
    const auto magnitude = std::int16_t(floorOf(r1 * m_state.difficulty) + 1);

    // Positive exactly when r2 rounds to 1, that is r2 > 0.5: a draw of
    // exactly 0.5 rounds to the even 0 and gives a negative term.
    const double r2 = m_source.draw();
    const int sign = r2 > 0.5 ? 1 : -1;
    m_state.randTerm = std::int16_t(sign * magnitude);

    const double r3 = m_source.draw();
    m_state.randPraise = std::int16_t(floorOf(r3 * DrillTexts::praiseRowCount) + 1);
}

template <typename Source> void ProblemProcedures<Source>::Keisan()
{
    m_state.sum = std::int32_t(m_state.term1) + std::int32_t(m_state.term2);
    m_state.answerText = IntegerText::plain(m_state.sum);
}

template <typename Source> void ProblemProcedures<Source>::Toi()
{
    m_state.term1Str = IntegerText::leadingSpace(m_state.term1);
    m_state.term2Str = IntegerText::leadingSpace(m_state.term2);
    m_state.term1Text = signedTermText(m_state.term1, m_state.term1Str);
    m_state.term2Text = signedTermText(m_state.term2, m_state.term2Str);

    m_writer.writeLine("(", m_state.term1Text, ")+(", m_state.term2Text, ") = ");
    m_writer.writeLine(messageBlock(m_state.praiseIndex));
}

template class ProblemProcedures<RandomSource>;
template class ProblemProcedures<UniformSource>;

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "problemprocedures.h"

#include "drilltexts.h"
#include "generationstate.h"
#include "linewriter.h"
#include "numbers.h"
#include "uniformsource.h"

#include <cmath>

ProblemProcedures::ProblemProcedures(GenerationState &state, UniformSource &source,
                                     LineWriter &writer)
    : m_state(state), m_source(source), m_writer(writer)
{
}

void ProblemProcedures::keisuu()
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

void ProblemProcedures::Ransuu()
{
    // floor(...) + 1 is a whole number already, which rounding leaves as it is.
    const double r1 = m_source.draw();
    const auto magnitude = qint16(std::floor(r1 * m_state.difficulty) + 1);

    // Positive exactly when r2 rounds to 1, that is r2 > 0.5: a draw of
    // exactly 0.5 rounds to the even 0 and gives a negative term.
    const double r2 = m_source.draw();
    const int sign = r2 > 0.5 ? 1 : -1;
    m_state.randTerm = qint16(sign * magnitude);

    const double r3 = m_source.draw();
    m_state.randPraise = qint16(std::floor(r3 * DrillTexts::praiseRowCount) + 1);
}

void ProblemProcedures::Keisan()
{
    m_state.sum = qint32(m_state.term1) + qint32(m_state.term2);
    setPlainIntegerText(m_state.answerText, m_state.sum);
}

namespace {

// The term as the question shows it: +5, -2, +12; a zero keeps its leading
// space.  Written into `text`, reusing its memory.
void setSignedTermText(std::string &text, qint16 term, const std::string &leadingSpaceText)
{
    text = leadingSpaceText;
    if (term > 0)
        text[0] = '+'; // in place of the leading space
}

} // namespace

void ProblemProcedures::Toi()
{
    setLeadingSpaceIntegerText(m_state.term1Str, m_state.term1);
    setLeadingSpaceIntegerText(m_state.term2Str, m_state.term2);
    setSignedTermText(m_state.term1Text, m_state.term1, m_state.term1Str);
    setSignedTermText(m_state.term2Text, m_state.term2, m_state.term2Str);

    m_writer.writeLine({"(", m_state.term1Text, ")+(", m_state.term2Text, ") = "});
    m_writer.writeLine("cls");
    m_writer.writeLine("@mess");
    m_writer.writeLine(DrillTexts::praiseWord(m_state.praiseIndex));
    m_writer.writeLine(DrillTexts::krcLine(m_state.praiseIndex));
    m_writer.writeLine("@/");
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class LineWriter;
class RandomSource;
class UniformSource;
struct ProblemState;

// The four procedures that make one problem.  They take no arguments and
// return nothing: they hand values to one another through their fields of
// the generation state (ProblemState), each reading what the one before it
// set.  Per problem the run calls keisuu, Keisan, (writes the answer line),
// Toi, (writes "/").
//
// Made for the kind of source they draw from: ProblemProcedures<RandomSource>,
// the program's, calls its engine directly, with no virtual call;
// ProblemProcedures<UniformSource> takes any source, the tests' chosen draws
// among them, through its interface.
template <typename Source> class ProblemProcedures
{
public:
    ProblemProcedures(ProblemState &state, Source &source, LineWriter &writer);
    ProblemProcedures(const ProblemProcedures &) = delete;
    ProblemProcedures(ProblemProcedures &&) = delete;
    ProblemProcedures &operator=(const ProblemProcedures &) = delete;
    ProblemProcedures &operator=(ProblemProcedures &&) = delete;

    // Draws the two terms and the praise row: three Ransuu calls, nine draws.
    void keisuu();
    // Three draws: a signed term into randTerm and a praise number into randPraise.
    void Ransuu();
    // The sum of the two terms and its answer text.
    void Keisan();
    // Writes the question line and the message block.
    void Toi();

private:
    ProblemState &m_state;
    Source &m_source;
    LineWriter &m_writer;
};

// The two kinds, made in problemprocedures.cpp.
extern template class ProblemProcedures<RandomSource>;
extern template class ProblemProcedures<UniformSource>;

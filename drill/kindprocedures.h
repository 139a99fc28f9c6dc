// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class LineWriter;
class RandomSource;
class UniformSource;

// One problem of a kind, as drawn.
struct KindProblem
{
    // The numbers as written, left to right; a dividend is the product of
    // its divisor and a drawn quotient, and may pass 16 bits.
    std::array<std::int64_t, 4> numbers{};
    // Between them: '+', '-', '*' (×) and '/' (÷).
    std::array<char, 3> operators{};
    int count = 0; // of numbers
    std::int64_t answer = 0;
    int praiseRow = 0; // 1 to 20

    // What tells problems apart: the draws that made the numbers, each
    // within 16 bits, and the shape (the operators and where the division
    // is).  Two problems with the same key have the same question line, and
    // two with different keys different ones.
    std::uint64_t drawnKey = 0;
    std::uint8_t shape = 0;
};

// Draws and writes the problems of every kind but the default 加法, whose
// problems the problem procedures make.  Each number is one draw, each
// choice of an operator or a form one more, and the praise row one.
//
// The question line is ASCII but for × and ÷: the drill program shows it as
// written and compares the learner's typed answer with the answer line,
// which stays the plain integer text.  So the numbers, the signs, the
// brackets and the minus are the ASCII that 加法's questions use, and the
// learner types the answer's minus as the "-" the questions show.  × and ÷
// have no ASCII form a pupil reads as such (* and / are a programmer's), and
// the drill program shows code page 932 already, in the header block and the
// praise words: they are the JIS characters × (81 7E) and ÷ (81 80).
template <typename Source> class KindProcedures
{
public:
    // For options that checkDrillOptions() takes at the difficulty.
    KindProcedures(const DrillOptions &options, std::int16_t difficulty, Source &source,
                   LineWriter &writer);
    KindProcedures(const KindProcedures &) = delete;
    KindProcedures(KindProcedures &&) = delete;
    KindProcedures &operator=(const KindProcedures &) = delete;
    KindProcedures &operator=(KindProcedures &&) = delete;

    // Draws the next problem.
    void draw();
    // Writes its record: the answer line, the question line, the message
    // block of its praise row and "/".
    void write();

    const KindProblem &problem() const { return m_problem; }
    // The question line that write() wrote last, without its line end.
    std::string_view question() const { return {m_question.data(), m_questionSize}; }

private:
    int pick(int choices);
    std::int64_t signedNumber();
    std::int64_t nonZeroNumber();
    std::int64_t magnitude();
    char plusOrMinus();
    void remember(std::int64_t drawn);

    void drawTwoTerms(char operation);
    void drawAddSub(bool bracketed);
    void drawMultiplication();
    void drawDivision();
    void drawMulDiv();
    void drawMixed();

    const DrillOptions m_options;
    const int m_bound; // the difficulty
    Source &m_source;
    LineWriter &m_writer;
    KindProblem m_problem;
    int m_drawn = 0;
    // Four numbers of at most 22 bytes each and their operators, and room
    // for an integer text copied whole after the last.
    std::array<char, 160> m_question{};
    std::size_t m_questionSize = 0;
};

// The kinds, made in kindprocedures.cpp.
extern template class KindProcedures<RandomSource>;
extern template class KindProcedures<UniformSource>;

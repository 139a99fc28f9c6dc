// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillbody.h"

#include "drilltexts.h"
#include "kindprocedures.h"
#include "kindtexts.h"
#include "linewriter.h"
#include "problemprocedures.h"
#include "problemstate.h"
#include "randomsource.h"
#include "uniformsource.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

std::int64_t times(std::int64_t a, std::int64_t b)
{
    return a != 0 && b > most / a ? most : a * b;
}

std::int64_t power(std::int64_t base, int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result = times(result, base);
    return result;
}

// A problem of a kind as a key: its drawn numbers and its shape.
struct KindKey
{
    std::uint64_t drawn;
    std::uint8_t shape;
    friend bool operator==(const KindKey &, const KindKey &) = default;
};

struct KindKeyHash
{
    std::size_t operator()(const KindKey &key) const
    {
        return std::hash<std::uint64_t>()(key.drawn * 31 + key.shape);
    }
};

// The default drill, exactly as the run has always made it.
template <typename Source>
void writeAddition(ProblemState &state, Source &source, LineWriter &writer, int problems,
                   bool distinct, const DrillBody::Kept *kept = nullptr)
{
    ProblemProcedures<Source> procedures(state, source, writer);
    std::unordered_set<std::uint32_t> pairsSeen;
    if (distinct)
        pairsSeen.reserve(std::size_t(std::max(problems, 0)));
    for (int problem = 0; problem < problems && !writer.failed(); ++problem) {
        procedures.keisuu();
        while (distinct && !pairsSeen
                                .insert(std::uint32_t(std::uint16_t(state.term1)) << 16 |
                                        std::uint16_t(state.term2))
                                .second)
            procedures.keisuu();
        procedures.Keisan();
        writer.writeLine(state.answerText);
        procedures.Toi();
        writer.writeLine("/");
        if (kept) {
            std::string question = "(";
            question.append(state.term1Text.view()).append(")+(");
            question.append(state.term2Text.view()).append(") = ");
            (*kept)(question, state.sum, state.praiseIndex);
        }
    }
}

template <typename Source>
void writeKind(const DrillOptions &options, std::int16_t difficulty, Source &source,
               LineWriter &writer, int problems, bool distinct,
               const DrillBody::Kept *kept = nullptr)
{
    KindProcedures<Source> procedures(options, difficulty, source, writer);
    std::unordered_set<KindKey, KindKeyHash> seen;
    if (distinct)
        seen.reserve(std::size_t(std::max(problems, 0)));
    for (int problem = 0; problem < problems && !writer.failed(); ++problem) {
        procedures.draw();
        while (distinct &&
               !seen.insert({procedures.problem().drawnKey, procedures.problem().shape}).second)
            procedures.draw();
        procedures.write();
        if (kept)
            (*kept)(procedures.question(), procedures.problem().answer,
                    procedures.problem().praiseRow);
    }
}

template <typename Source>
void writeBody(const DrillOptions &options, ProblemState &state, Source &source, LineWriter &writer,
               int problems, bool distinct)
{
    if (options.isDefault())
        writeAddition(state, source, writer, problems, distinct);
    else
        writeKind(options, state.difficulty, source, writer, problems, distinct);
}

} // namespace

void DrillBody::write(const DrillOptions &options, ProblemState &state, RandomSource &source,
                      LineWriter &writer, int problems, bool distinct)
{
    writeBody(options, state, source, writer, problems, distinct);
}

void DrillBody::write(const DrillOptions &options, ProblemState &state, UniformSource &source,
                      LineWriter &writer, int problems, bool distinct)
{
    writeBody(options, state, source, writer, problems, distinct);
}

void DrillBody::writeKind(const DrillOptions &options, std::int16_t difficulty,
                          RandomSource &source, LineWriter &writer, int problems, bool distinct,
                          const Kept &kept)
{
    ::writeKind(options, difficulty, source, writer, problems, distinct, &kept);
}

void DrillBody::write(const DrillOptions &options, ProblemState &state, RandomSource &source,
                      LineWriter &writer, int problems, bool distinct, const Kept &kept)
{
    if (options.isDefault())
        writeAddition(state, source, writer, problems, distinct, &kept);
    else
        ::writeKind(options, state.difficulty, source, writer, problems, distinct, &kept);
}

std::int64_t DrillBody::largestRecordBytes(std::int16_t difficulty)
{
    const auto digits = [](std::int64_t value) {
        int count = 1;
        for (; value >= 10; value /= 10)
            ++count;
        return std::int64_t(count);
    };
    const std::int64_t d = std::max<std::int64_t>(difficulty, 1);
    // Four numbers as long as a dividend with its sign and brackets, three
    // operators of two bytes and " = "; an answer as large as a product of
    // three numbers or a sum of four, with its sign.
    const std::int64_t question = 4 * (digits(d * d) + 3) + 3 * 2 + 3;
    const std::int64_t answer = digits(std::max(d * d * d, 4 * d)) + 1;
    std::int64_t praise = 0;
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
        praise = std::max<std::int64_t>(praise, std::int64_t(DrillTexts::praiseWord(row).size() +
                                                             DrillTexts::krcLine(row).size()));
    // The answer, the question, cls, @mess, the word, the KRC line, @/ and
    // "/", each with CR LF.
    return answer + question + 3 + 5 + praise + 2 + 1 + 8 * 2;
}

void DrillBody::writeHeader(DrillKind kind, LineWriter &writer)
{
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        writer.writeLine(KindTexts::headerLine(kind, line));
}

std::int64_t DrillBody::distinctCount(const DrillOptions &options, std::int16_t difficulty)
{
    const std::int64_t d = difficulty;
    if (options.isDefault()) {
        // The different terms that the draws give: ±1 … ±d for d ≥ 1, ±1 for
        // d = 0, and -(|d| - 1) … |d| - 1 with zero for d < 0.  (For d < 0 a
        // first draw of exactly 0 also gives ±1; at d = -1 that is one draw
        // in 2^53, which is not counted, as no run could wait for it.)
        const std::int64_t terms = d >= 1 ? 2 * d : d == 0 ? 2 : 2 * -d - 1;
        return terms * terms;
    }
    if (d < 1)
        return 0;
    const std::int64_t nonZero = 2 * d;                            // a divisor
    const std::int64_t any = options.withZero ? 2 * d + 1 : 2 * d; // any other number
    const int n = options.termCount();
    switch (options.kind) {
    case DrillKind::Addition:
    case DrillKind::Subtraction:
        if (options.signs == SignRule::Both)
            return any * any;
        // A signed first term and a second of the sign the rule gives, and
        // with 0: every pair of which either term is 0.
        return 2 * d * d + (options.withZero ? 4 * d + 1 : 0);
    case DrillKind::AddSubBracketed:
        return times(power(any, n), power(2, n - 1));
    case DrillKind::AddSubPlain:
    case DrillKind::Multiplication:
        return power(any, n);
    case DrillKind::Division:
        return nonZero * any;
    case DrillKind::MulDiv:
        // a÷b×c and a×b÷c: a divisor, a quotient and another number each.
        return 2 * nonZero * any * any;
    case DrillKind::Mixed:
        // a×b±c and a±b×c: three numbers; a÷b±c and a±b÷c: a divisor, a
        // quotient and a number.
        return 4 * any * any * any + 4 * nonZero * any * any;
    }
    return 0;
}

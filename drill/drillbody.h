// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <cstdint>
#include <functional>
#include <string_view>

class LineWriter;
class RandomSource;
class UniformSource;
struct ProblemState;

// A drill of any kind: its header block and its problems, for the maker to
// write between opening the file and closing it.  With the default options
// the problems are those of the problem procedures (keisuu, Keisan, Toi),
// on the same path and with the same draws as always.
//
// What the difficulty d bounds: the absolute value of every term and factor
// (1 to d, or 0 to d with 0 as a term); for 除法 the divisor and the
// quotient, the dividend being their product; for 乗除 and 四則 the same for
// the division in them.  Answers are the true values, which may pass 16 bits.
class DrillBody
{
public:
    static void writeHeader(DrillKind kind, LineWriter &writer);

    // Writes `problems` records (none when below 1), drawing from the
    // source without reseeding it.  `state.difficulty` is the difficulty.
    // With `distinct` no two problems have the same question: a problem
    // already drawn is drawn again, so `problems` must not pass
    // distinctCount().  A writer that fails ends the loop.
    //
    // The program's source is drawn from with no virtual call; any other,
    // the tests' chosen draws among them, through its interface.
    static void write(const DrillOptions &options, ProblemState &state, RandomSource &source,
                      LineWriter &writer, int problems, bool distinct);
    static void write(const DrillOptions &options, ProblemState &state, UniformSource &source,
                      LineWriter &writer, int problems, bool distinct);

    // Told of each problem as it is written: its question line (code page
    // 932, without its line end), its answer and its praise row.
    using Kept = std::function<void(std::string_view question, std::int64_t answer, int row)>;
    // write() for options other than the default, telling `kept` of each
    // problem, for a run that keeps the drill's content.
    static void writeKind(const DrillOptions &options, std::int16_t difficulty,
                          RandomSource &source, LineWriter &writer, int problems, bool distinct,
                          const Kept &kept);
    // write() of any options, the default among them, telling `kept` of each
    // problem; `state` holds the default's terms when `kept` is told.
    static void write(const DrillOptions &options, ProblemState &state, RandomSource &source,
                      LineWriter &writer, int problems, bool distinct, const Kept &kept);

    // At least the bytes of a record of any kind but the default at the
    // difficulty, its line ends included.
    static std::int64_t largestRecordBytes(std::int16_t difficulty);

    // How many different questions the draws can give: for the default
    // options the pairs of terms, as the run has always counted them; at
    // most INT64_MAX.
    static std::int64_t distinctCount(const DrillOptions &options, std::int16_t difficulty);
};

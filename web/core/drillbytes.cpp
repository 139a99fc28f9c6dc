// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillbytes.h"

#include "bytesink.h"
#include "drillfingerprint.h"
#include "drilltexts.h"
#include "linewriter.h"
#include "problemprocedures.h"
#include "problemstate.h"
#include "randomsource.h"

#include <algorithm>
#include <unordered_set>

namespace {

class StringSink final : public ByteSink
{
public:
    explicit StringSink(std::string &bytes) : m_bytes(bytes) {}

    bool write(std::string_view bytes) override
    {
        m_bytes.append(bytes);
        return true;
    }

private:
    std::string &m_bytes;
};

// Header 20 lines of at most 71 bytes, a record at most 8 lines of 30.
constexpr std::size_t headerBytes = 600;
constexpr std::size_t recordBytes = 80;

} // namespace

std::string DrillBytes::make(std::int16_t count, std::int16_t difficulty, std::uint64_t seed,
                             bool distinctPairs, DrillFingerprint *fingerprint)
{
    std::string bytes;
    bytes.reserve(headerBytes + recordBytes * std::size_t(std::max<int>(count, 0)));
    StringSink sink(bytes);
    LineWriter writer;
    writer.start(sink);
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        writer.writeLine(DrillTexts::headerLine(line));

    ProblemState state;
    state.difficulty = difficulty;
    RandomSource source(seed);
    source.reseed();
    ProblemProcedures<RandomSource> procedures(state, source, writer);
    // The desktop run's loop: a pair drawn before is drawn again.
    std::unordered_set<std::uint32_t> pairsSeen;
    for (int problem = 0; problem < count; ++problem) {
        procedures.keisuu();
        while (distinctPairs && !pairsSeen
                                     .insert(std::uint32_t(std::uint16_t(state.term1)) << 16 |
                                             std::uint16_t(state.term2))
                                     .second)
            procedures.keisuu();
        if (fingerprint)
            fingerprint->add(state.term1, state.term2, state.praiseIndex);
        procedures.Keisan();
        writer.writeLine(state.answerText);
        procedures.Toi();
        writer.writeLine("/");
    }
    writer.finish();
    return bytes;
}

std::int64_t DrillBytes::distinctPairCount(std::int16_t difficulty)
{
    // ±1 … ±d for d ≥ 1, ±1 for d = 0, and -(|d| - 1) … |d| - 1 with zero
    // for d < 0, as the desktop's run counts them.
    const std::int64_t d = difficulty;
    const std::int64_t terms = d >= 1 ? 2 * d : d == 0 ? 2 : 2 * -d - 1;
    return terms * terms;
}

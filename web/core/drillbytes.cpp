// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillbytes.h"

#include "bytesink.h"
#include "drillbody.h"
#include "drillfingerprint.h"
#include "linewriter.h"
#include "problemstate.h"
#include "randomsource.h"

#include <algorithm>

namespace {

// Appends to a string it only refers to, so that string must outlive the sink. A write never
// reports failure: running out of memory throws instead.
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

// Header 20 lines of at most 71 bytes; a record of 加法 at most 8 lines of 30.
constexpr std::int64_t headerBytes = 600;
constexpr std::int64_t additionRecordBytes = 80;

} // namespace

std::string DrillBytes::make(const DrillOptions &options, std::int16_t count,
                             std::int16_t difficulty, std::uint64_t seed, bool distinct,
                             DrillFingerprint *fingerprint)
{
    const std::int64_t record =
        options.isDefault() ? additionRecordBytes : DrillBody::largestRecordBytes(difficulty);
    std::string bytes;
    // Only a capacity hint: ten default problems reserve 600 + 80 * 10 = 1400 bytes, and the
    // string can still grow. Without the clamp, a count of -10 would give -200, which the cast
    // turns into a huge size.
    bytes.reserve(std::size_t(headerBytes + record * std::max<int>(count, 0)));
    StringSink sink(bytes);
    LineWriter writer;
    writer.start(sink);
    DrillBody::writeHeader(options.kind, writer);

    ProblemState state;
    state.difficulty = difficulty;
    RandomSource source(seed);
    source.reseed();
    if (fingerprint) {
        // Comes before any problem, since for kinds other than Addition it hashes a kind line
        // first.
        fingerprint->start(options.kind);
        DrillBody::write(options, state, source, writer, count, distinct,
                         [&](std::string_view question, std::int64_t, int row) {
                             // The default drill's terms are read from `state`, captured by
                             // reference, so it must still hold the problem being reported.
                             if (options.isDefault())
                                 fingerprint->addTerms(state.term1, state.term2, row);
                             else
                                 fingerprint->addQuestion(question, row);
                         });
    } else {
        DrillBody::write(options, state, source, writer, count, distinct);
    }
    // Ends the output before `bytes` is returned, as the writer reaches it through the sink.
    writer.finish();
    return bytes;
}

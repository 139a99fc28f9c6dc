// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill file reader on arbitrary bytes, as the window's 開く… and
// tkmmaker-cli --from hand it whatever file a teacher picks: it takes a file
// only when every line is as the run writes it, and otherwise names a line
// that the file has or the one just after its end.

#include "drillfilereader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const DrillFileReader::Result result = DrillFileReader::read(bytes);

    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result)) {
        if (refusal->line < 1 || refusal->line > bytes.count('\n') + 1 || refusal->reason.isEmpty())
            std::abort();
        return 0;
    }
    const DrillContent &content = std::get<DrillContent>(result);
    // No file that is taken is larger than the bound the reader reads to.
    if (content.problems.size() > 32767 || bytes.size() > DrillFileReader::largestFileBytes() ||
        bytes.count("\r\n") != 20 + 8 * content.problems.size() || !bytes.endsWith("\r\n"))
        std::abort();
    // 加法's answer is the sum of its two terms; every kind's question ends
    // in " = " (加法's with a 0 as a term too: "(+3)+0 = ").
    for (const DrillProblem &problem : content.problems)
        if ((content.kind == DrillKind::Addition &&
             problem.answer != problem.term1 + problem.term2) ||
            problem.praiseRow < 1 || problem.praiseRow > 20 || !problem.question.endsWith(u" = "))
            std::abort();
    return 0;
}

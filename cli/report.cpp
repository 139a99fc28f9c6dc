// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report.h"

#include "drillmaker.h"
#include "generationrun.h"

#include <algorithm>

// Turns the results of a make into lines, each paired with its output stream, and an exit status.
// ofMake collects one ofRun report per run through append, which callers can also use to add later
// lines. Nothing reaches the console until print writes the lines in order.
Report::Report(Status status, ConsoleStream stream, const QStringList &lines) : m_status(status)
{
    for (const QString &line : lines)
        m_lines.append({stream, line});
}

Report Report::ofRun(const RunResult &result)
{
    Report report;
    report.m_status = result.created() ? Written : NotWritten;
    for (const RunLine &line : result.lines) {
        switch (line.kind) {
        case RunLine::Kind::Outcome:
            report.m_lines.append(
                {result.created() ? ConsoleStream::Output : ConsoleStream::Error, line.text});
            break;
        case RunLine::Kind::Detail:
        case RunLine::Kind::Warning:
            report.m_lines.append({ConsoleStream::Error, line.text});
            break;
        }
    }
    return report;
}

Report Report::ofMake(const MakeResult &result)
{
    if (result.runs.isEmpty())
        return Report(NotWritten, ConsoleStream::Error, result.texts());
    // Each drill's lines, as it was made; a set that stopped part-way then
    // says which of its drills are there and which are not.
    Report report;
    for (const RunResult &run : result.runs)
        report.append(ofRun(run));
    if (!result.whole()) {
        const RunResult &last = result.runs.last();
        // A failed last run has already added its lines through ofRun, and result.lines is taken
        // to begin with the same ones: with 2 lines there and 5 here, only indexes 2 to 4 are
        // added.
        const qsizetype said = last.created() ? 0 : last.lines.size();
        for (qsizetype i = said; i < result.lines.size(); ++i)
            report.m_lines.append({ConsoleStream::Error, result.lines[i].text});
    }
    // Replaces the status that append gathered, since a set can stop short although each run it
    // lists was created.
    report.m_status = result.whole() ? Written : NotWritten;
    return report;
}

Report Report::wrongArguments(const QString &why)
{
    return Report(WrongArguments, ConsoleStream::Error,
                  {QStringLiteral("tkmmaker-cli: ") + why,
                   QStringLiteral("使い方は tkmmaker-cli --help で表示されます。")});
}

void Report::append(const Report &later)
{
    m_lines += later.m_lines;
    // Relies on Status values rising with severity: 0 and 1 give 1.
    m_status = std::max(m_status, later.m_status);
}

int Report::print() const
{
    for (const Line &line : m_lines)
        writeConsoleLine(line.stream, line.text);
    return m_status;
}

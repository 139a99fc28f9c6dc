// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generationrun.h"

#include "drilltexts.h"
#include "numbers.h"
#include "problemprocedures.h"
#include "randomsource.h"
#include "safefile.h"
#include "savemessages.h"
#include "uniformsource.h"
#include "windowoperations.h"

#include <unordered_set>

namespace {

QString outOfRange(const QString &box, const DecimalNumber &value)
{
    return box + (value.negative ? QStringLiteral("が小さすぎます。")
                                 : QStringLiteral("が大きすぎます。"));
}

} // namespace

GenerationRun::GenerationRun(WindowOperations &window, UniformSource &source)
    : GenerationRun(window, source, FileSystem::native())
{
}

GenerationRun::GenerationRun(WindowOperations &window, UniformSource &source,
                             FileSystem &fileSystem)
    : m_window(window), m_source(source), m_fileSystem(fileSystem)
{
}

RunResult GenerationRun::run(const RunOptions &options)
{
    m_window.clearStatus();

    m_state.fileName = m_window.nameText();
    const DecimalNumber countValue = numericValue(m_window.numberText());
    const DecimalNumber difficultyValue = numericValue(m_window.nanidoText());
    m_state.fileName += u".tkm";

    const std::optional<qint16> count = toInt16(countValue);
    if (!count)
        return refuse(RunOutcome::CountOutOfRange, outOfRange(QStringLiteral("問題数"), countValue),
                      countValue.negative ? QStringLiteral("問題数は 0 以上にしてください。")
                                          : QStringLiteral("問題数は 32767 以下にしてください。"));
    m_state.problemCount = *count;
    const std::optional<qint16> difficulty = toInt16(difficultyValue);
    if (!difficulty)
        return refuse(RunOutcome::DifficultyOutOfRange,
                      outOfRange(QStringLiteral("難易度"), difficultyValue),
                      QStringLiteral("難易度は -32768 から 32767 までにしてください。"));
    m_state.difficulty = *difficulty;

    if (options.distinctPairs && m_state.problemCount > distinctPairCount(m_state.difficulty)) {
        const QString largest = QString::number(distinctPairCount(m_state.difficulty));
        return refuse(RunOutcome::TooManyDistinctPairs,
                      QStringLiteral("難易度 %1 で作れる違う問題は %2 題までです。")
                          .arg(plainIntegerText(m_state.difficulty), largest),
                      QStringLiteral("問題数を %1 以下にしてください。").arg(largest));
    }

    const QString name = countedName(m_state.fileName, m_state.problemCount);
    showStatus({{RunLine::Kind::Outcome, name + QStringLiteral("を作成中")}});

    SafeFile file(m_state.fileName, m_fileSystem);
    if (file.open()) {
        m_writer.start(file);
        for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
            m_writer.writeLine(DrillTexts::headerLine(line));
        m_source.reseed();
        writeProblems(options.distinctPairs);
        if (m_writer.finish())
            file.commit();
    }

    m_window.beep();
    m_window.clearStatus();
    RunResult result;
    result.fileName = m_state.fileName;
    result.problemCount = m_state.problemCount;
    if (file.failure()) {
        result.outcome = RunOutcome::NotWritten;
        result.reason = file.failure()->reason;
        result.oldFileKept = file.failure()->oldFileKept;
        const QStringList failed = SaveMessages::failed(name, *file.failure());
        for (qsizetype i = 0; i < failed.size(); ++i)
            result.lines << RunLine{i == 0 ? RunLine::Kind::Outcome : RunLine::Kind::Detail,
                                    failed[i]};
    } else {
        result.outcome = RunOutcome::Created;
        result.warning = file.result().warning;
        result.lines = {{RunLine::Kind::Outcome, SaveMessages::created(name)}};
        // What to know of the file (written over the old one in place, or
        // perhaps not for good) takes the place of the hints: the status
        // area has three lines above the buttons.
        if (!file.result().inPlace.isEmpty())
            result.lines << RunLine{RunLine::Kind::Detail, file.result().inPlace};
        if (!result.warning.isEmpty())
            result.lines << RunLine{RunLine::Kind::Warning, result.warning};
        if (result.lines.size() == 1)
            result.lines << RunLine{
                RunLine::Kind::WindowHint,
                QStringLiteral("続けて作成するときは［クリア］をクリックしてください。")};
        if (result.lines.size() == 2)
            result.lines << RunLine{RunLine::Kind::WindowHint,
                                    QStringLiteral("終わるときは［終了］をクリックしてください。")};
    }
    showStatus(result.lines);
    return result;
}

void GenerationRun::writeProblems(bool distinctPairs)
{
    // The program's own source is drawn from with no virtual call, nine
    // times a problem (it is final, so nothing else is a RandomSource); any
    // other, such as the tests' chosen draws, through its interface.
    if (auto *random = dynamic_cast<RandomSource *>(&m_source))
        writeProblemsFrom(*random, distinctPairs);
    else
        writeProblemsFrom(m_source, distinctPairs);
}

template <typename Source> void GenerationRun::writeProblemsFrom(Source &source, bool distinctPairs)
{
    ProblemProcedures<Source> procedures(m_state, source, m_writer);
    const int problems = m_state.problemCount; // fixed before the first one
    std::unordered_set<quint32> pairsSeen;
    if (distinctPairs)
        pairsSeen.reserve(qMax(problems, 0));

    // A file that can no longer be written ends the loop: the run fails anyway.
    for (int problem = 0; problem < problems && !m_writer.failed(); ++problem) {
        procedures.keisuu();
        while (distinctPairs &&
               !pairsSeen.insert(quint32(quint16(m_state.term1)) << 16 | quint16(m_state.term2))
                    .second)
            procedures.keisuu();
        procedures.Keisan();
        m_writer.writeLine(m_state.answerText);
        procedures.Toi();
        m_writer.writeLine("/");
    }
}

qint64 GenerationRun::distinctPairCount(qint16 difficulty)
{
    // The different terms that the draws give: ±1 … ±d for d ≥ 1, ±1 for
    // d = 0, and -(|d| - 1) … |d| - 1 with zero for d < 0.  (For d < 0 a
    // first draw of exactly 0 also gives ±1; at d = -1 that is one draw in
    // 2^53, which is not counted, as no run could wait for it.)
    const qint64 d = difficulty;
    const qint64 terms = d >= 1 ? 2 * d : d == 0 ? 2 : 2 * -d - 1;
    return terms * terms;
}

QString GenerationRun::countedName(const QString &fileName, qint16 problemCount)
{
    return fileName + QStringLiteral(" (") + plainIntegerText(problemCount) + QStringLiteral("題)");
}

void GenerationRun::showStatus(const QList<RunLine> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_window.drawStatusLine(statusX, statusFirstY + int(i) * statusLineStep, lines[i].text);
}

RunResult GenerationRun::refuse(RunOutcome outcome, const QString &reason, const QString &remedy)
{
    RunResult result;
    result.outcome = outcome;
    result.fileName = m_state.fileName;
    // The count is known only when it was the difficulty or the pairs that failed.
    result.problemCount = outcome == RunOutcome::CountOutOfRange ? 0 : m_state.problemCount;
    result.reason = reason;
    result.remedy = remedy;
    result.lines = {{RunLine::Kind::Outcome, reason},
                    {RunLine::Kind::Detail, remedy},
                    {RunLine::Kind::Detail, SaveMessages::nothingCreated()}};
    showStatus(result.lines);
    m_window.beep();
    return result;
}

QStringList RunResult::texts() const
{
    QStringList texts;
    for (const RunLine &line : lines)
        texts << line.text;
    return texts;
}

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

#include <QFileInfo>

#include <unordered_set>

namespace {

// The problem just written, as a reader of the file would find it.
DrillProblem problemOf(const GenerationState &state)
{
    QString question;
    // The two 4s cover the fixed characters: "(" and ")+(" make four, ") = " the other four. Terms
    // "+3" and "-5" give 4 + 2 + 2 + 4 = 12, the length of "(+3)+(-5) = ".
    question.reserve(4 + state.term1Text.size() + state.term2Text.size() + 4);
    question += u'(';
    question += QLatin1StringView(state.term1Text.data(), qsizetype(state.term1Text.size()));
    question += QLatin1StringView(")+(");
    question += QLatin1StringView(state.term2Text.data(), qsizetype(state.term2Text.size()));
    question += QLatin1StringView(") = ");
    return {state.term1, state.term2, state.sum, state.praiseIndex, question};
}

// Meant for a value that toInt16() has turned down, so the sign alone tells which end was passed:
// -40000 is too small, 40000 too large.
QString outOfRange(const QString &box, const DecimalNumber &value)
{
    return box + (value.negative ? QStringLiteral("が小さすぎます。")
                                 : QStringLiteral("が大きすぎます。"));
}

// Copies name and count out of the plan as they stand at the call, so plan() must have set them
// before it asks for a refusal.
RunResult refusal(const RunPlan &plan, RunOutcome outcome, const QString &reason,
                  const QString &remedy)
{
    RunResult result;
    result.outcome = outcome;
    result.fileName = plan.fileName;
    // The count is known only when it was the difficulty or the pairs that failed.
    result.problemCount = outcome == RunOutcome::CountOutOfRange ? 0 : plan.problemCount;
    result.reason = reason;
    result.remedy = remedy;
    result.lines = {{RunLine::Kind::Outcome, reason},
                    {RunLine::Kind::Detail, remedy},
                    {RunLine::Kind::Detail, SaveMessages::nothingCreated()}};
    return result;
}

} // namespace

GenerationRun::GenerationRun(UniformSource &source) : GenerationRun(source, FileSystem::native()) {}

// Source and file system are both kept by reference and must outlive the run.
GenerationRun::GenerationRun(UniformSource &source, FileSystem &fileSystem)
    : m_source(source), m_fileSystem(fileSystem)
{
}

// Checks the count, then the difficulty, then the number of distinct pairs, and stops at the first
// that fails, so a refusal gives one reason. Touches no file and draws nothing.
RunPlan GenerationRun::plan(const RunInput &input, const RunOptions &options)
{
    RunPlan plan;
    plan.options = options;
    plan.fileName = input.name;
    const DecimalNumber countValue = numericValue(input.number);
    const DecimalNumber difficultyValue = numericValue(input.nanido);
    // Added whatever the name ends with, so the input name is expected without it.
    plan.fileName += u".tkm";

    const QString range = QStringLiteral("-32768 から 32767 までの数を入れてください。");
    const std::optional<qint16> count = toInt16(countValue);
    if (!count) {
        plan.refusal = refusal(plan, RunOutcome::CountOutOfRange,
                               outOfRange(QStringLiteral("問題数"), countValue), range);
        return plan;
    }
    // Set before the difficulty is looked at, because a refusal from here on reports the count.
    plan.problemCount = *count;
    const std::optional<qint16> difficulty = toInt16(difficultyValue);
    if (!difficulty) {
        plan.refusal = refusal(plan, RunOutcome::DifficultyOutOfRange,
                               outOfRange(QStringLiteral("難易度"), difficultyValue), range);
        return plan;
    }
    plan.difficulty = *difficulty;

    // Keeps the redrawing in writeProblemsFrom() from looping for ever once all pairs are used up.
    // Difficulty 2 has the terms ±1 and ±2, hence 4 * 4 = 16 pairs: 16 problems pass and 17 are
    // refused.
    if (options.distinctPairs && plan.problemCount > distinctPairCount(plan.difficulty)) {
        const QString largest = QString::number(distinctPairCount(plan.difficulty));
        plan.refusal = refusal(plan, RunOutcome::TooManyDistinctPairs,
                               QStringLiteral("難易度 %1 で作れる違う問題は %2 題までです。")
                                   .arg(plainIntegerText(plan.difficulty), largest),
                               QStringLiteral("問題数を %1 以下にしてください。").arg(largest));
    }
    return plan;
}

QString RunPlan::workingLine() const
{
    return GenerationRun::countedName(fileName, problemCount) + QStringLiteral("を作成中");
}

RunResult GenerationRun::run(const RunInput &input, const RunOptions &options)
{
    return run(plan(input, options));
}

// Writes the planned drill through a SafeFile and reports how it went. The plan's refusal is
// returned before any file is opened.
RunResult GenerationRun::run(const RunPlan &plan)
{
    m_state.fileName = plan.fileName;
    m_state.problemCount = plan.problemCount;
    m_state.difficulty = plan.difficulty;
    if (plan.refusal)
        return *plan.refusal;

    const QString name = countedName(m_state.fileName, m_state.problemCount);
    std::optional<DrillContent> content;
    if (plan.keepContent) {
        content.emplace();
        content->title = QStringView(DrillTexts::headerText(2)).toString();
        // The folder is left out: the content carries the bare file name, while the result keeps
        // the name as planned.
        content->fileName = QFileInfo(m_state.fileName).fileName();
        // The count may be negative, which here means no problems.
        content->problems.reserve(qMax<int>(m_state.problemCount, 0));
    }

    SafeFile file(m_state.fileName, m_fileSystem);
    // Commit is reached only when opening and every write succeeded. Whichever step went wrong,
    // the outcome below is read from file.failure().
    if (file.open() && write(file, plan.options, content ? &*content : nullptr))
        file.commit();

    RunResult result;
    result.fileName = m_state.fileName;
    result.problemCount = m_state.problemCount;
    if (file.failure()) {
        result.outcome = RunOutcome::NotWritten;
        result.reason = file.failure()->reason;
        result.oldFileKept = file.failure()->oldFileKept;
        const QStringList failed = SaveMessages::failed(name, *file.failure());
        // The first line states the outcome and the others explain it; make() relies on the kinds
        // to sort out a set's notes.
        for (qsizetype i = 0; i < failed.size(); ++i)
            result.lines << RunLine{i == 0 ? RunLine::Kind::Outcome : RunLine::Kind::Detail,
                                    failed[i]};
    } else {
        result.outcome = RunOutcome::Created;
        result.warning = file.result().warning;
        result.lines = {{RunLine::Kind::Outcome, SaveMessages::created(name)}};
        // What to know of the file: written over the old one in place, or
        // perhaps not for good.
        if (!file.result().inPlace.isEmpty())
            result.lines << RunLine{RunLine::Kind::Detail, file.result().inPlace};
        if (!result.warning.isEmpty())
            result.lines << RunLine{RunLine::Kind::Warning, result.warning};
        // Handed over only for a file that was created; after a failure the result has no content.
        result.content = std::move(content);
    }
    return result;
}

// The one path by which a drill's bytes are produced, for a file and for memory alike, so the same
// plan and seed give the same bytes in both.
bool GenerationRun::write(ByteSink &sink, const RunOptions &options, DrillContent *content)
{
    m_writer.start(sink);
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        m_writer.writeLine(DrillTexts::headerLine(line));
    // Puts the source at its starting point before the first draw, so a run with a fixed seed can
    // be repeated. It is also what gives make() a lastSeed() to store in the code.
    m_source.reseed();
    writeProblems(options.distinctPairs, content);
    return m_writer.finish();
}

QByteArray GenerationRun::bytes(const RunPlan &plan)
{
    struct Memory : ByteSink
    {
        bool write(std::string_view bytes) override
        {
            held.append(bytes.data(), qsizetype(bytes.size()));
            // Memory takes every write, so this sink never makes the writer fail.
            return true;
        }
        QByteArray held;
    } memory;
    // A refused plan gives an empty array, as it has no valid numbers to write from.
    if (plan.refusal)
        return {};
    m_state.fileName = plan.fileName;
    m_state.problemCount = plan.problemCount;
    m_state.difficulty = plan.difficulty;
    write(memory, plan.options, nullptr);
    return memory.held;
}

void GenerationRun::writeProblems(bool distinctPairs, DrillContent *content)
{
    // The program's own source is drawn from with no virtual call, nine
    // times a problem (it is final, so nothing else is a RandomSource); any
    // other, such as the tests' chosen draws, through its interface.
    if (auto *random = dynamic_cast<RandomSource *>(&m_source))
        writeProblemsFrom(*random, distinctPairs, content);
    else
        writeProblemsFrom(m_source, distinctPairs, content);
}

// The procedures pass their results through m_state, so the order of the calls matters: draw the
// terms, work out the answer, write the answer line, then the rest of the record with its closing
// "/". The template lets the calls to a known source type be bound directly.
template <typename Source>
void GenerationRun::writeProblemsFrom(Source &source, bool distinctPairs, DrillContent *content)
{
    ProblemProcedures<Source> procedures(m_state, source, m_writer);
    const int problems = m_state.problemCount; // fixed before the first one
    // Stays empty unless distinct pairs are asked for.
    std::unordered_set<quint32> pairsSeen;
    if (distinctPairs)
        pairsSeen.reserve(qMax(problems, 0));

    // A file that can no longer be written ends the loop: the run fails anyway.
    for (int problem = 0; problem < problems && !m_writer.failed(); ++problem) {
        procedures.keisuu();
        // Draws again until the pair is new. Both terms are packed into one key, each made
        // unsigned first so that a negative second term does not spill into the upper half: 3 and
        // -5 give 0x0003FFFB. The order counts, so (3, -5) and (-5, 3) are two pairs. It ends
        // because plan() limits the count to the pairs there are.
        while (distinctPairs &&
               !pairsSeen.insert(quint32(quint16(m_state.term1)) << 16 | quint16(m_state.term2))
                    .second)
            procedures.keisuu();
        procedures.Keisan();
        m_writer.writeLine(m_state.answerText);
        procedures.Toi();
        m_writer.writeLine("/");
        // Must be read before the next draw, which overwrites the terms in m_state.
        if (content)
            content->problems.append(problemOf(m_state));
    }
}

qint64 GenerationRun::distinctPairCount(qint16 difficulty)
{
    // The different terms that the draws give: ±1 … ±d for d ≥ 1, ±1 for
    // d = 0, and -(|d| - 1) … |d| - 1 with zero for d < 0.  (For d < 0 a
    // first draw of exactly 0 also gives ±1; at d = -1 that is one draw in
    // 2^53, which is not counted, as no run could wait for it.)
    const qint64 d = difficulty;
    // d = 3 gives 6 terms and 36 pairs, d = 0 gives 2 and 4, d = -3 gives the five terms -2 to 2
    // and 25. Held in 64 bits because 65534 squared, for d = 32767, is beyond a 32-bit int.
    const qint64 terms = d >= 1 ? 2 * d : d == 0 ? 2 : 2 * -d - 1;
    return terms * terms;
}

QString GenerationRun::countedName(const QString &fileName, qint16 problemCount)
{
    // Shared by the line shown during the work and the messages after it, so both name the drill
    // alike.
    return fileName + QStringLiteral(" (") + plainIntegerText(problemCount) + QStringLiteral("題)");
}

QStringList RunResult::texts() const
{
    QStringList texts;
    for (const RunLine &line : lines)
        texts << line.text;
    return texts;
}

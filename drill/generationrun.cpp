// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generationrun.h"

#include "drillbody.h"
#include "drilltexts.h"
#include "kindquestion.h"
#include "kindtexts.h"
#include "numbers.h"
#include "problemprocedures.h"
#include "randomsource.h"
#include "safefile.h"
#include "savemessages.h"
#include "uniformsource.h"

#include <QFileInfo>

#include <unordered_set>

namespace {

// What a reader of the file finds before the problems, and room for them.
void startContent(DrillContent &content, const GenerationState &state, DrillKind kind)
{
    content.kind = kind;
    content.title = QStringView(KindTexts::headerText(kind, 2)).toString();
    content.fileName = QFileInfo(state.fileName).fileName();
    content.problems.reserve(qMax<int>(state.problemCount, 0));
}

// The problem just written, as a reader of the file would find it.
DrillProblem problemOf(const GenerationState &state)
{
    QString question;
    question.reserve(4 + state.term1Text.size() + state.term2Text.size() + 4);
    question += u'(';
    question += QLatin1StringView(state.term1Text.data(), qsizetype(state.term1Text.size()));
    question += QLatin1StringView(")+(");
    question += QLatin1StringView(state.term2Text.data(), qsizetype(state.term2Text.size()));
    question += QLatin1StringView(") = ");
    return {state.term1, state.term2, state.sum, state.praiseIndex, question};
}

// A problem of another kind, as a reader of the file would find it: × and ÷
// in the question, and for 加法 with options its two terms.
DrillProblem kindProblemOf(DrillKind kind, std::string_view question, std::int64_t answer, int row)
{
    DrillProblem problem;
    problem.answer = answer;
    problem.praiseRow = row;
    problem.question = QString::fromLatin1(question.data(), qsizetype(question.size()));
    problem.question.replace(QStringLiteral("\u0081~"), QStringLiteral("×"));
    problem.question.replace(QStringLiteral("\u0081\u0080"), QStringLiteral("÷"));
    if (kind == DrillKind::Addition) {
        if (const auto read = KindQuestion::read(kind, question)) {
            problem.term1 = qint16(read->numbers[0]);
            problem.term2 = qint16(read->numbers[1]);
        }
    }
    return problem;
}

QString outOfRange(const QString &box, const DecimalNumber &value)
{
    return box + (value.negative ? QStringLiteral("が小さすぎます。")
                                 : QStringLiteral("が大きすぎます。"));
}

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

GenerationRun::GenerationRun(UniformSource &source, FileSystem &fileSystem)
    : m_source(source), m_fileSystem(fileSystem)
{
}

RunPlan GenerationRun::plan(const RunInput &input, const RunOptions &options)
{
    RunPlan plan;
    plan.options = options;
    plan.fileName = input.name;
    const DecimalNumber countValue = numericValue(input.number);
    const DecimalNumber difficultyValue = numericValue(input.nanido);
    plan.fileName += u".tkm";

    const std::optional<qint16> count = toInt16(countValue);
    if (!count) {
        plan.refusal = refusal(
            plan, RunOutcome::CountOutOfRange, outOfRange(QStringLiteral("問題数"), countValue),
            countValue.negative ? QStringLiteral("問題数は 0 以上にしてください。")
                                : QStringLiteral("問題数は 32767 以下にしてください。"));
        return plan;
    }
    plan.problemCount = *count;
    const std::optional<qint16> difficulty = toInt16(difficultyValue);
    if (!difficulty) {
        plan.refusal = refusal(plan, RunOutcome::DifficultyOutOfRange,
                               outOfRange(QStringLiteral("難易度"), difficultyValue),
                               QStringLiteral("難易度は -32768 から 32767 までにしてください。"));
        return plan;
    }
    plan.difficulty = *difficulty;

    if (checkDrillOptions(options.drill, plan.difficulty) ==
        DrillOptionsProblem::DifficultyBelowOne) {
        plan.refusal = refusal(plan, RunOutcome::DifficultyOutOfRange,
                               QStringLiteral("難易度が小さすぎます。"),
                               QStringLiteral("この種類のドリルには 1 から 32767 までの数を"
                                              "入れてください。"));
        return plan;
    }
    const qint64 distinct = DrillBody::distinctCount(options.drill, plan.difficulty);
    if (options.distinctPairs && plan.problemCount > distinct) {
        const QString largest = QString::number(distinct);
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
        startContent(*content, m_state, plan.options.drill.kind);
    }

    SafeFile file(m_state.fileName, m_fileSystem);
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
        if (!file.result().noBackup.isEmpty())
            result.lines << RunLine{RunLine::Kind::Warning, file.result().noBackup};
        if (!result.warning.isEmpty())
            result.lines << RunLine{RunLine::Kind::Warning, result.warning};
        result.content = std::move(content);
    }
    return result;
}

bool GenerationRun::write(ByteSink &sink, const RunOptions &options, DrillContent *content)
{
    m_writer.start(sink);
    DrillBody::writeHeader(options.drill.kind, m_writer);
    m_source.reseed();
    if (options.drill.isDefault())
        writeProblems(options.distinctPairs, content);
    else
        writeKindProblems(options, content);
    return m_writer.finish();
}

QByteArray GenerationRun::bytes(const RunPlan &plan)
{
    struct Memory : ByteSink
    {
        bool write(std::string_view bytes) override
        {
            held.append(bytes.data(), qsizetype(bytes.size()));
            return true;
        }
        QByteArray held;
    } memory;
    if (plan.refusal)
        return {};
    m_state.fileName = plan.fileName;
    m_state.problemCount = plan.problemCount;
    m_state.difficulty = plan.difficulty;
    write(memory, plan.options, nullptr);
    return memory.held;
}

DrillContent GenerationRun::contentOf(const RunPlan &plan)
{
    struct Nowhere : ByteSink
    {
        bool write(std::string_view) override { return true; }
    } nowhere;
    DrillContent content;
    if (plan.refusal)
        return content;
    m_state.fileName = plan.fileName;
    m_state.problemCount = plan.problemCount;
    m_state.difficulty = plan.difficulty;
    startContent(content, m_state, plan.options.drill.kind);
    write(nowhere, plan.options, &content);
    return content;
}

void GenerationRun::writeProblems(bool distinctPairs, DrillContent *content)
{
    // The program's own source is drawn from with no virtual call, nine
    // times a problem (it is final, so nothing else is a RandomSource); any
    // other, such as the tests' chosen draws, through its interface.
    if (auto *random = dynamic_cast<RandomSource *>(&m_source))
        content ? writeProblemsFrom<RandomSource, true>(*random, distinctPairs, content)
                : writeProblemsFrom<RandomSource, false>(*random, distinctPairs, nullptr);
    else
        content ? writeProblemsFrom<UniformSource, true>(m_source, distinctPairs, content)
                : writeProblemsFrom<UniformSource, false>(m_source, distinctPairs, nullptr);
}

// The kinds other than the default 加法, whose problems the kept content
// takes as they are written.
void GenerationRun::writeKindProblems(const RunOptions &options, DrillContent *content)
{
    const int problems = m_state.problemCount;
    if (auto *random = dynamic_cast<RandomSource *>(&m_source); random && content) {
        DrillBody::writeKind(
            options.drill, m_state.difficulty, *random, m_writer, problems, options.distinctPairs,
            [&](std::string_view question, std::int64_t answer, int row) {
                content->problems.append(kindProblemOf(options.drill.kind, question, answer, row));
            });
    } else if (random) {
        DrillBody::write(options.drill, m_state, *random, m_writer, problems,
                         options.distinctPairs);
    } else {
        DrillBody::write(options.drill, m_state, m_source, m_writer, problems,
                         options.distinctPairs);
    }
}

// Made twice for each source, with and without the content kept, so that a
// run that keeps none has the loop it always had.
template <typename Source, bool keepContent>
void GenerationRun::writeProblemsFrom(Source &source, bool distinctPairs, DrillContent *content)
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
        if constexpr (keepContent)
            content->problems.append(problemOf(m_state));
    }
}

qint64 GenerationRun::distinctPairCount(qint16 difficulty)
{
    return DrillBody::distinctCount(DrillOptions{}, difficulty);
}

QString GenerationRun::countedName(const QString &fileName, qint16 problemCount)
{
    return fileName + QStringLiteral(" (") + plainIntegerText(problemCount) + QStringLiteral("題)");
}

QStringList RunResult::texts() const
{
    QStringList texts;
    for (const RunLine &line : lines)
        texts << line.text;
    return texts;
}

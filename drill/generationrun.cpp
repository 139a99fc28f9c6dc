// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generationrun.h"

#include "drillfilesaver.h"
#include "drilltexts.h"
#include "numbers.h"
#include "uniformsource.h"
#include "windowoperations.h"

#include <unordered_set>

namespace {

const QString fileNotMade = QStringLiteral("ファイルは作成していません。");

// The lines that explain a box whose number does not fit in 16 bits.
QStringList outOfRangeLines(const QString &box, double value)
{
    return {
        box + (value > 0 ? QStringLiteral("が大きすぎます。") : QStringLiteral("が小さすぎます。")),
        QStringLiteral("-32768 から 32767 までの数を入れてください。"),
        fileNotMade,
    };
}

// A problem record is about 45 bytes; a little more saves a reallocation.
constexpr qsizetype headerBytes = 595;
constexpr qsizetype bytesPerProblemEstimate = 64;

} // namespace

GenerationRun::GenerationRun(WindowOperations &window, UniformSource &source)
    : m_window(window), m_source(source), m_procedures(m_state, source, m_writer)
{
}

RunOutcome GenerationRun::run(const RunOptions &options)
{
    m_window.clearStatus();

    m_state.fileName = m_window.nameText();
    const double countValue = numericValue(m_window.numberText());
    const double difficultyValue = numericValue(m_window.nanidoText());
    m_state.fileName += u".tkm";

    const std::optional<qint16> count = toInt16(countValue);
    if (!count)
        return refuse(RunOutcome::CountOutOfRange,
                      outOfRangeLines(QStringLiteral("問題数"), countValue));
    const std::optional<qint16> difficulty = toInt16(difficultyValue);
    if (!difficulty)
        return refuse(RunOutcome::DifficultyOutOfRange,
                      outOfRangeLines(QStringLiteral("難易度"), difficultyValue));
    m_state.problemCount = *count;
    m_state.difficulty = *difficulty;

    if (options.distinctPairs && m_state.problemCount > distinctPairCount(m_state.difficulty)) {
        const QString largest = QString::number(distinctPairCount(m_state.difficulty));
        return refuse(RunOutcome::TooManyDistinctPairs,
                      {QStringLiteral("難易度 %1 で作れる違う問題は %2 題までです。")
                           .arg(plainIntegerText(m_state.difficulty), largest),
                       QStringLiteral("問題数を %1 以下にしてください。").arg(largest),
                       fileNotMade});
    }

    showStatus({countedName() + QStringLiteral("を作成中")});

    m_writer.clear();
    m_writer.reserve(headerBytes +
                     qMax<qsizetype>(m_state.problemCount, 0) * bytesPerProblemEstimate);
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        m_writer.writeEncodedLine(DrillTexts::encodedHeaderLine(line));
    m_source.reseed();
    writeProblems(options.distinctPairs);

    const auto failure = DrillFileSaver::save(m_state.fileName, m_writer.bytes());

    m_window.beep();
    m_window.clearStatus();
    if (failure) {
        QStringList lines = {countedName() + QStringLiteral("を作成できませんでした。"),
                             failure->reason};
        if (failure->oldFileKept)
            lines << QStringLiteral("前のファイルはそのまま残っています。");
        showStatus(lines);
        return RunOutcome::NotWritten;
    }
    showStatus({
        countedName() + QStringLiteral("を作成しました。"),
        QStringLiteral("続けて作成するときは［クリア］をクリックしてください。"),
        QStringLiteral("終わるときは［終了］をクリックしてください。"),
    });
    return RunOutcome::Created;
}

void GenerationRun::writeProblems(bool distinctPairs)
{
    const int problems = m_state.problemCount; // fixed before the first one
    std::unordered_set<quint32> pairsSeen;
    if (distinctPairs)
        pairsSeen.reserve(qMax(problems, 0));

    for (int problem = 0; problem < problems; ++problem) {
        m_procedures.keisuu();
        while (distinctPairs &&
               !pairsSeen.insert(quint32(quint16(m_state.term1)) << 16 | quint16(m_state.term2))
                    .second)
            m_procedures.keisuu();
        m_procedures.Keisan();
        m_writer.writeLine(m_state.answerText);
        m_procedures.Toi();
        m_writer.writeLine(u"/");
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

void GenerationRun::showStatus(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_window.drawStatusLine(statusX, statusFirstY + int(i) * statusLineStep, lines[i]);
}

RunOutcome GenerationRun::refuse(RunOutcome outcome, const QStringList &lines)
{
    showStatus(lines);
    m_window.beep();
    return outcome;
}

QString GenerationRun::countedName() const
{
    // drill1.tkm (20題)
    return m_state.fileName + QStringLiteral(" (") + plainIntegerText(m_state.problemCount) +
           QStringLiteral("題)");
}

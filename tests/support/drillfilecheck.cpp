// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfilecheck.h"

#include "drilltexts.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The word and the KRC line must come from the same row; a known word beside another row's line
// gives 0, which read() takes as malformed.
int praiseRowOf(const QByteArray &word, const QByteArray &krcLine)
{
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
        if (word == QByteArrayView(DrillTexts::praiseWord(row)) &&
            krcLine == QByteArrayView(DrillTexts::krcLine(row)))
            return row;
    return 0;
}

} // namespace

DrillFileCheck DrillFileCheck::read(const QByteArray &bytes)
{
    DrillFileCheck check;
    // Empty input stops here too, and chopped(2) below relies on the ending being there.
    if (!bytes.endsWith("\r\n")) {
        check.error = QStringLiteral("the last line has no CR LF");
        return check;
    }
    // The final CR LF goes first, since split() would otherwise add an empty line after it and
    // upset the record count.
    QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (QByteArray &line : lines) {
        // The last line is exempt because its CR has already gone with chopped(2).
        if (!line.endsWith('\r') && &line != &lines.last()) {
            check.error = QStringLiteral("a line ends in a bare LF");
            return check;
        }
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.size() < DrillTexts::headerLineCount) {
        check.error = QStringLiteral("the header block is short");
        return check;
    }
    for (int i = 0; i < DrillTexts::headerLineCount; ++i)
        if (lines[i] != QByteArrayView(DrillTexts::headerLine(i + 1))) {
            check.error = QStringLiteral("header line %1 differs").arg(i + 1);
            return check;
        }
    // A header with no records leaves 0 and passes, with an empty problem list.
    if ((lines.size() - DrillTexts::headerLineCount) % 8 != 0) {
        check.error = QStringLiteral("the records are not whole");
        return check;
    }

    // answer, question, cls, @mess, praise word, KRC line, @/, /
    static const QRegularExpression question(
        QStringLiteral(R"(^\(([+-][1-9]\d*| 0)\)\+\(([+-][1-9]\d*| 0)\) = $)"));
    // Stricter than toInt(), which would also take "+3" or "007".
    static const QRegularExpression answer(QStringLiteral(R"(^(0|-?[1-9]\d*)$)"));
    for (qsizetype at = DrillTexts::headerLineCount; at < lines.size(); at += 8) {
        const auto terms = question.match(QString::fromLatin1(lines[at + 1]));
        DrillProblem problem;
        if (terms.hasMatch()) {
            // Zero is written " 0" in the question, hence trimmed(); toInt() accepts the sign of
            // "+5".
            problem.term1 = terms.captured(1).trimmed().toInt();
            problem.term2 = terms.captured(2).trimmed().toInt();
        }
        problem.answer = lines[at].toInt();
        problem.praiseRow = praiseRowOf(lines[at + 4], lines[at + 5]);
        // An unmatched question leaves both terms 0, so the sum alone would let an answer of 0
        // pass; terms.hasMatch() prevents that. For "(+5)+(-2) = " the answer line must be "3".
        const bool wellFormed =
            answer.match(QString::fromLatin1(lines[at])).hasMatch() && terms.hasMatch() &&
            problem.answer == problem.term1 + problem.term2 && lines[at + 2] == "cls" &&
            lines[at + 3] == "@mess" && problem.praiseRow != 0 && lines[at + 6] == "@/" &&
            lines[at + 7] == "/";
        if (!wellFormed) {
            check.error = QStringLiteral("record at line %1 is malformed").arg(at + 1);
            return check;
        }
        check.problems << problem;
    }
    return check;
}

DrillFileCheck DrillFileCheck::readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        DrillFileCheck check;
        check.error = QStringLiteral("cannot open ") + fileName;
        return check;
    }
    // Opened without the Text flag, so the CR LF pairs reach read() unchanged.
    return read(file.readAll());
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader of drill files: every file the run writes reads back to the
// problems the run drew, and every other file is refused at its first faulty
// line with what was expected there.

#include "drillfilereader.h"
#include "drilltexts.h"
#include "generationrun.h"
#include "generationstate.h"
#include "linewriter.h"
#include "problemprocedures.h"
#include "randomsource.h"

#include "memorysink.h"
#include "pinnedbytes.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// What one seeded drawing yields: the bytes of the drill file and, beside them, the problems as
// the procedures held them in memory, so a test can compare a parsed file with values that never
// passed through the reader.
struct Drawn
{
    QByteArray bytes;
    QList<DrillProblem> problems;
};

// A drill made with the procedures that the run calls, in the run's order,
// keeping what each problem drew before the next one overwrites it.
Drawn drawnDrill(quint64 seed, qint16 count, qint16 difficulty)
{
    // The procedures leave their results in this one state, and each round of the loop overwrites
    // it. The fields are therefore copied into the list at the end of every round.
    GenerationState state;
    state.difficulty = difficulty;
    RandomSource source(seed);
    // The draws must match the run's in number and order. One more or one fewer would shift the
    // later problems and break the byte comparison with the run's file.
    source.reseed();
    MemorySink sink;
    LineWriter writer;
    writer.start(sink);
    ProblemProcedures procedures(state, source, writer);
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        writer.writeLine(DrillTexts::headerLine(line));
    Drawn drawn;
    for (int i = 0; i < count; ++i) {
        procedures.keisuu();
        procedures.Keisan();
        // The answer goes out before the question, so Keisan must have filled the state before
        // this line and Toi may only follow it.
        writer.writeLine(state.answerText);
        procedures.Toi();
        writer.writeLine("/");
        // The question stays empty here because the state offers no copy of it to this loop. It is
        // filled in below from the written bytes.
        drawn.problems << DrillProblem{state.term1, state.term2, state.sum, state.praiseIndex, {}};
    }
    // The sink's bytes are taken only after finish, when the writer has no more to deliver.
    writer.finish();
    drawn.bytes = sink.bytes;
    // The question lines as Toi wrote them: the second line of each record.
    const QList<QByteArray> lines = drawn.bytes.split('\n');
    for (qsizetype i = 0; i < drawn.problems.size(); ++i)
        drawn.problems[i].question =
            QString::fromLatin1(lines.value(DrillTexts::headerLineCount + 8 * i + 1).chopped(1));
    return drawn;
}

// Puts CR LF after every line, the last one included, as the reader demands. It is the inverse of
// the splitting in goldenLines.
QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Five problems: (+7)+(+2), (-4)+(+7), (-1)+(-2), (+5)+(-7), (-7)+(+1); the
// first record is lines 21 to 28, the last ends at line 60.
QList<QByteArray> goldenLines()
{
    QFile file(QStringLiteral(TKM_TEST_DATA "/seed42-count5-difficulty9.tkm"));
    // An unreadable data file gives an empty list instead of a failure here. The callers notice
    // it, one by the count of 60 lines, the others because an empty file is refused.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast(); // after the last line end
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// Gives the refusal's message, or a null string when the file was accepted. Comparing it with
// QString() makes a failing assertion print why the reader refused.
QString refusalOf(const DrillFileReader::Result &result)
{
    const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
    return refusal ? refusal->message() : QString();
}

} // namespace

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the namespace of
// DrillProblem. Inside the unnamed namespace above it would not be found.
void PrintTo(const DrillProblem &problem, std::ostream *out)
{
    *out << "{" << problem.term1 << ", " << problem.term2 << ", " << problem.answer << ", "
         << problem.praiseRow << ", \"" << problem.question.toStdString() << "\"}";
}

// Draws each drill twice from the same seed, once through the procedures and once through the
// whole run, then reads the run's file back. The cases include a drill of no problems, zero and
// negative difficulties, and both ends of the 16-bit range.
TEST(DrillFileReader, EveryFileTheRunWritesReadsBackToTheProblemsItDrew)
{
    // clang-format off
    const struct {
        quint64 seed;
        qint16 count;
        qint16 difficulty;
    } cases[] = {
        {42, 100, 9}, {7, 300, 1}, {8, 300, 0}, {9, 300, -3}, {10, 100, -1},
        {11, 200, 32767}, {12, 200, -32768}, {13, 0, 9}, {14, 1, 99},
    };
    // clang-format on
    TempWorkDir workDir;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed << " " << c.count << " " << c.difficulty);
        const Drawn drawn = drawnDrill(c.seed, c.count, c.difficulty);
        RunInput window(u"drill"_s, QString::number(c.count), QString::number(c.difficulty));
        // A fresh source with the seed that drawnDrill used, so that the run starts from the same
        // point of the random sequence.
        RandomSource source(c.seed);
        GenerationRun run(source);
        ASSERT_TRUE(run.run(window).created());
        const QByteArray written = TempWorkDir::read(u"drill.tkm"_s);
        // This equality is what allows drawn.problems to serve as the expected result for a file
        // that the run wrote.
        ASSERT_EQ(written, drawn.bytes); // the procedures above are the run's

        const DrillFileReader::Result result = DrillFileReader::readFile(u"drill.tkm"_s);
        // Must come before std::get, which throws when the result holds a refusal.
        ASSERT_EQ(refusalOf(result), QString());
        const DrillContent &content = std::get<DrillContent>(result);
        EXPECT_EQ(content.problems, drawn.problems);
        EXPECT_EQ(content.title, u"　＊＊＊　正の数・負の数の足し算ドリル　＊＊＊"_s);
        EXPECT_EQ(content.fileName, u"drill.tkm"_s);
    }
}

TEST(DrillFileReader, TheQuestionAndTheAnswerAreTheFilesOwn)
{
    const DrillFileReader::Result result = DrillFileReader::read(joinLines(goldenLines()));
    ASSERT_EQ(refusalOf(result), QString());
    const QList<DrillProblem> &problems = std::get<DrillContent>(result).problems;
    ASSERT_EQ(problems.size(), 5);
    EXPECT_EQ(problems[0], (DrillProblem{7, 2, 9, 6, u"(+7)+(+2) = "_s}));
    EXPECT_EQ(problems[4], (DrillProblem{-7, 1, -6, 5, u"(-7)+(+1) = "_s}));
    // Bytes handed over directly have no file, so the name stays empty; readFile is what fills it
    // in.
    EXPECT_EQ(std::get<DrillContent>(result).fileName, QString());
}

// Each case damages a valid drill in one way and expects the exact line number and reason. Where
// several rules could object, the expected line also pins the order in which the reader applies
// them.
TEST(DrillFileReader, RefusesEveryOtherFileAtItsFirstFaultyLine)
{
    using Lines = QList<QByteArray>;
    const Lines golden = goldenLines();
    // The cases address lines up to 60 by number, so a shorter list would put the indexing below
    // out of range.
    ASSERT_EQ(golden.size(), 60);
    // Replaces one line, counted from 1 as in the refusals, in a fresh copy of the golden lines.
    // The cases thus stay independent of each other.
    auto with = [&](int line, const QByteArray &text) {
        Lines lines = golden;
        lines[line - 1] = text;
        return joinLines(lines);
    };
    const QByteArray whole = joinLines(golden);
    QByteArray bareLf = whole;
    bareLf.replace("\r\n", "\n");
    QByteArray bareCr = whole;
    bareCr.replace("\r\n", "\r");
    QByteArray oneBareLf = whole;
    oneBareLf.remove(whole.indexOf("cls\r\n", whole.indexOf("(+5)+(-7)")) + 3, 1);
    QByteArray titleInUtf8 = with(2, QStringView(DrillTexts::headerText(2)).toString().toUtf8());
    // The title ends in a two-byte character. Without its last byte, the lead byte is left with no
    // trail byte before the line end.
    QByteArray titleCutInACharacter =
        with(2, QByteArrayView(DrillTexts::headerLine(2)).chopped(1).toByteArray());
    // The header and 32768 copies of the first record, one more than a qint16 count can hold. The
    // refusal falls on the first line of the surplus record, 20 + 8 * 32767 + 1 = 262157.
    QByteArray tooMany = joinLines(golden.first(20));
    for (int i = 0; i < 32768; ++i)
        tooMany += joinLines(golden.sliced(20, 8));

    // Shared tail of the reasons for files that stop where another line is due, as opposed to
    // files where a different line stands there.
    const auto ends = QStringLiteral("が必要ですが、ファイルがここで終わっています。");
    // clang-format off
    const struct {
        const char *name;
        // Each input should break only the rule it is named for. The term beyond 16 bits comes
        // with the answer 32770, the true sum of 32768 and 2, so that only the range of the term
        // can be the reason.
        QByteArray bytes;
        int line;
        QString reason;
    } cases[] = {
        {"empty", "", 1, u"ヘッダーの 1 行目「&」"_s + ends},
        {"a short header", joinLines(golden.first(12)), 13,
         u"ヘッダーの 13 行目「では始めよう。なにかキーを押してください。」"_s + ends},
        {"a header line that differs", with(7, QByteArray(36, ' ')), 7,
         u"ヘッダーの 7 行目（半角の空白 37 個）が必要です。"_s},
        {"a byte-order mark", "\xEF\xBB\xBF" + whole, 1, u"ヘッダーの 1 行目「&」が必要です。"_s},
        {"a record cut short", joinLines(golden.first(58)), 59, u"「@/」の行"_s + ends},
        {"a wrong answer", with(21, "10"), 21, u"(+7)+(+2) の答え「9」が必要です。"_s},
        {"an answer with a plus", with(37, "+3"), 37, u"答えの行（整数）が必要です。"_s},
        {"a question without its last space", with(22, "(+7)+(+2) ="), 22,
         u"問題の行（「(+5)+(-2) = 」の形）が必要です。"_s},
        {"a term with a leading zero", with(22, "(+07)+(+2) = "), 22,
         u"問題の行（「(+5)+(-2) = 」の形）が必要です。"_s},
        {"a term beyond 16 bits", with(21, "32770") .replace("(+7)+(+2)", "(+32768)+(+2)"), 22,
         u"問題の行（「(+5)+(-2) = 」の形）が必要です。"_s},
        {"cls in capitals", with(23, "CLS"), 23, u"「cls」の行が必要です。"_s},
        {"a praise word not in the table", with(25, "Good"), 25,
         u"ほめ言葉の表にある言葉の行が必要です。"_s},
        {"a KRC line of another row", with(26, "KRC yatta11 0 240"), 26,
         u"「KRC yatta16 0 240」の行が必要です。"_s},
        {"no closing slash", with(28, "@/"), 28, u"「/」の行が必要です。"_s},
        {"LF line ends", bareLf, 1, u"行末の CR LF（LF だけの行末です）が必要です。"_s},
        {"one LF line end", oneBareLf, 47, u"行末の CR LF（LF だけの行末です）が必要です。"_s},
        {"CR line ends", bareCr, 1, u"行末の CR LF（CR だけの行末です）が必要です。"_s},
        {"a CR alone at the end", whole.chopped(1), 60,
         u"行末の CR LF（CR だけの行末です）が必要です。"_s},
        {"a CR inside a line", with(23, "cl\rs"), 23,
         u"行末の CR LF（CR だけの行末です）が必要です。"_s},
        {"no line end after the last line", whole.chopped(2), 60,
         u"行末の CR LF（最後の行に改行がありません）が必要です。"_s},
        {"an empty line after the last record", whole + "\r\n", 61, u"答えの行（整数）が必要です。"_s},
        {"the title in UTF-8", titleInUtf8, 2,
         u"コードページ 932（シフトJIS）の文字だけでできた行が必要です。"_s},
        {"a character cut in two", titleCutInACharacter, 2,
         u"コードページ 932（シフトJIS）の文字だけでできた行が必要です。"_s},
        {"more problems than a count can hold", tooMany, 20 + 8 * 32767 + 1,
         u"ファイルの終わり（問題は 32767 題までです）が必要です。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DrillFileReader::Result result = DrillFileReader::read(c.bytes);
        const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
        // Stops the test on an accepted file, since the checks below dereference the pointer.
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->line, c.line);
        EXPECT_EQ(refusal->reason, c.reason);
        EXPECT_EQ(refusal->message(), QString::number(c.line) + u" 行目: "_s + c.reason);
    }
}

TEST(DrillFileReader, FilesThatCannotBeReadAreRefusedWithoutALine)
{
    TempWorkDir workDir;
    ASSERT_TRUE(QDir().mkdir(u"folder.tkm"_s));
    ASSERT_TRUE(TempWorkDir::write(u"huge.tkm"_s,
                                   QByteArray(DrillFileReader::largestFileBytes() + 1, '/')));
    const struct
    {
        QString name;
        QString message;
    } cases[] = {
        {u"missing.tkm"_s, u"ファイル「missing.tkm」が見つかりません。"_s},
        {u"folder.tkm"_s, u"「folder.tkm」はフォルダです。"_s},
        {u"huge.tkm"_s, u"ファイル「huge.tkm」はドリルのファイルにしては大きすぎます。"_s},
        {u"nowhere/drill.tkm"_s, u"ファイル「nowhere/drill.tkm」が見つかりません。"_s},
    };
    for (const auto &c : cases) {
        const DrillFileReader::Result result = DrillFileReader::readFile(c.name);
        const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
        ASSERT_NE(refusal, nullptr) << c.name.toStdString();
        EXPECT_EQ(refusal->line, 0);
        EXPECT_EQ(refusal->message(), c.message);
    }
}

// Qt takes a path beginning with a colon for a resource inside the program. The reader must find
// the file on disk all the same and report the name as it was given.
TEST(DrillFileReader, ANameBeginningWithAColonIsAnOrdinaryFile)
{
    TempWorkDir workDir;
    // The leading ./ keeps Qt from taking the name for a resource when the file is written.
    ASSERT_TRUE(TempWorkDir::write(u"./:x.tkm"_s, joinLines(goldenLines())));
    const DrillFileReader::Result result = DrillFileReader::readFile(u":x.tkm"_s);
    ASSERT_EQ(refusalOf(result), QString());
    EXPECT_EQ(std::get<DrillContent>(result).fileName, u":x.tkm"_s);
    EXPECT_EQ(std::get<DrillContent>(result).problems.size(), 5);
}

TEST(DrillFileReader, TheLargestFileItTakesIsTheLargestDrill)
{
    // 32767 records of the longest kind: both terms -32768, and the longest
    // praise word with its KRC line.  The bound is exactly its size: one
    // byte more is refused unread.
    int longest = 1;
    // Rows count from 1. The strict comparison keeps the first row among words of equal length.
    for (int row = 2; row <= DrillTexts::praiseRowCount; ++row)
        if (DrillTexts::praiseWord(row).size() > DrillTexts::praiseWord(longest).size())
            longest = row;
    // The sum of two terms of -32768 is -65536, the widest answer possible and itself outside 16
    // bits, so the answer needs a wider type than the terms.
    QByteArray record = "-65536\r\n(-32768)+(-32768) = \r\ncls\r\n@mess\r\n";
    const std::string_view word = DrillTexts::praiseWord(longest);
    const std::string_view krc = DrillTexts::krcLine(longest);
    record += QByteArray(word.data(), qsizetype(word.size())) + "\r\n" +
              QByteArray(krc.data(), qsizetype(krc.size())) + "\r\n@/\r\n/\r\n";
    const QByteArray drill = PinnedBytes::headerBlock() + record.repeated(32767);
    // Ties the limit to the texts: a longer praise word or KRC line changes the size built here,
    // and the limit has to follow.
    EXPECT_EQ(drill.size(), DrillFileReader::largestFileBytes());
    EXPECT_LT(DrillFileReader::largestFileBytes(), 2900000);

    TempWorkDir workDir;
    ASSERT_TRUE(TempWorkDir::write(u"largest.tkm"_s, drill));
    const DrillFileReader::Result result = DrillFileReader::readFile(u"largest.tkm"_s);
    ASSERT_EQ(refusalOf(result), QString());
    // The counterpart of the refused 32768 records above: 32767 is the last count accepted.
    EXPECT_EQ(std::get<DrillContent>(result).problems.size(), 32767);

    // If this were parsed, the extra slash would be refused with a line number after the last
    // record. The message about size proves that the check came before.
    ASSERT_TRUE(TempWorkDir::write(u"largest.tkm"_s, drill + "/"));
    EXPECT_EQ(refusalOf(DrillFileReader::readFile(u"largest.tkm"_s)),
              u"ファイル「largest.tkm」はドリルのファイルにしては大きすぎます。"_s);
}

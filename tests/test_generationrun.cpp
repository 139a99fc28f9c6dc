// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run behind the Start button: the lines it returns,
// the numeric texts of the boxes, the file it writes, and what it refuses.

#include "drilltexts.h"
#include "generationrun.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "pinnedbytes.h"
#include "qtprinters.h"
#include "scriptedsource.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Every test gets a fresh working folder and names its files without a path, so a run's output and
// the reads that check it meet in the current directory.
class GenerationRunTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no run writes its files when
    // the temporary folder could not be set up.
    void SetUp() override { ASSERT_TRUE(workDir.isValid()); }

    TempWorkDir workDir;
};

// The expected start of every drill file. The tests below count on its size: 20 lines and 595
// bytes, after which the first problem record begins.
QByteArray headerBytes()
{
    return PinnedBytes::headerBlock();
}

} // namespace

TEST_F(GenerationRunTest, ATypicalRunWritesTheFileAndReportsIt)
{
    RunInput window(u"drill1"_s, u"20"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);

    const RunResult result = run.run(window);
    EXPECT_EQ(result.outcome, RunOutcome::Created);

    const QByteArray bytes = TempWorkDir::read(u"drill1.tkm"_s);
    // 20 header lines plus 8 lines for each of the 20 problems: 20 + 160 = 180.
    EXPECT_EQ(bytes.count("\r\n"), 180);
    const QList<DrillProblem> readBack = drillProblems(DrillFileReader::read(bytes));
    ASSERT_EQ(readBack.size(), 20);
    for (const DrillProblem &problem : readBack) {
        // Difficulty 9 gives terms from -9 to -1 and from 1 to 9; zero appears only with negative
        // difficulties.
        for (int term : {problem.term1, problem.term2}) {
            EXPECT_NE(term, 0);
            EXPECT_LE(std::abs(term), 9);
        }
    }

    // The window adds its hints about its buttons; the run knows none.
    EXPECT_EQ(result.texts(), QStringList{u"drill1.tkm (20題)を作成しました。"_s});
    // Its content is what the file holds, for a worksheet.
    EXPECT_FALSE(result.content);
    // Keeping the content is asked for on the plan, between planning and running, so this part
    // takes the two steps separately instead of passing the window to run().
    RunPlan plan = GenerationRun::plan(window);
    plan.keepContent = true;
    RandomSource again(7);
    GenerationRun keeping(again);
    const RunResult kept = keeping.run(plan);
    ASSERT_TRUE(kept.content);
    // The second run has replaced drill1.tkm, so the file is read again; the bytes read earlier
    // belong to the first run and its own random sequence.
    EXPECT_EQ(kept.content->problems,
              drillProblems(DrillFileReader::read(TempWorkDir::read(u"drill1.tkm"_s))));
    EXPECT_EQ(kept.content->fileName, u"drill1.tkm"_s);
    // The state belongs to the first run object, which the separate `keeping` object leaves alone.
    // It holds the file name with its extension and the numbers as read from the boxes.
    EXPECT_EQ(run.state().fileName, u"drill1.tkm");
    EXPECT_EQ(run.state().problemCount, 20);
    EXPECT_EQ(run.state().difficulty, 9);
}

TEST_F(GenerationRunTest, PlansTheLineToShowWhileWritingAndReseedsBeforeTheFirstDraw)
{
    RunInput window(u"drill1"_s, u"7"_s, u"9"_s);
    ScriptedSource source({0.3, 0.7, 0.1});
    // Starting at -1 tells a reseed that never happened from one that came before any draw, which
    // records 0.
    long long drawsBeforeReseed = -1;
    source.onReseed = [&] { drawsBeforeReseed = source.draws; };
    GenerationRun run(source);

    // Planning is a static step that needs neither a random source nor the disk, so the working
    // line can be shown before the run starts.
    const RunPlan plan = GenerationRun::plan(window);
    EXPECT_EQ(plan.workingLine(), u"drill1.tkm (7題)を作成中");
    EXPECT_FALSE(QFileInfo::exists(u"drill1.tkm"_s)); // planned, nothing written
    run.run(plan);
    EXPECT_EQ(drawsBeforeReseed, 0);
    EXPECT_EQ(source.reseeds, 1);
    // Each problem takes nine draws, so 7 problems take 63. The script has only three values and
    // starts over when it runs out.
    EXPECT_EQ(source.drawsSinceReseed, 7 * 9);

    window.number = u"0"_s;
    run.run(window);
    EXPECT_EQ(source.reseeds, 2); // every run reseeds, even one with no problems
}

TEST_F(GenerationRunTest, TheCountDecidesTheRecordsAndTheStatusShowsItAsRead)
{
    // How box texts become counts is the numeric reading's own test; here,
    // what the run makes of a few counts.
    // clang-format off
    const struct {
        const char16_t *text;
        // The number of records in the file, which differs from the count reported for a negative
        // input: -3 writes no record but is still shown as -3.
        int problems;
        const char16_t *shown;
    } cases[] = {
        {u"", 0, u"0"},         // header only
        {u"-3", 0, u"-3"},      // header only, the count shown as read
        {u"２０", 20, u"20"},
        {u"150", 150, u"150"},  // the 100 of the label is not enforced
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        RunInput window(u"drill1"_s, QString::fromUtf16(c.text), u"9"_s);
        RandomSource source;
        GenerationRun run(source);
        const RunResult result = run.run(window);
        ASSERT_TRUE(result.created());
        EXPECT_EQ(result.problemCount, QString::fromUtf16(c.shown).toInt());

        const QByteArray bytes = TempWorkDir::read(u"drill1.tkm"_s);
        // For example, 150 problems give 20 + 8 × 150 = 1220 line ends.
        EXPECT_EQ(bytes.count("\r\n"), 20 + 8 * c.problems);
        EXPECT_EQ(drillProblems(DrillFileReader::read(bytes)).size(), c.problems);
        if (c.problems == 0) {
            EXPECT_EQ(bytes, headerBytes());
        }
        EXPECT_EQ(result.texts().value(0),
                  QString(u"drill1.tkm (" + QString::fromUtf16(c.shown) + u"題)を作成しました。"));
    }
}

TEST_F(GenerationRunTest, TheNameIsTakenAsTypedWithTheExtensionAppended)
{
    // clang-format off
    const struct {
        const char16_t *typed;
        const char16_t *file;
    } cases[] = {
        {u"", u".tkm"},            // all boxes empty: a header-only file named .tkm
        {u"a.tkm", u"a.tkm.tkm"},  // the extension is always appended
        {u"ドリル１", u"ドリル１.tkm"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // A folder for each row, so that the listing below holds just this row's file and not
        // those of the rows before it.
        const TempWorkDir folder;
        RunInput window(QString::fromUtf16(c.typed), u"2"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(source);
        const RunResult result = run.run(window);
        ASSERT_TRUE(result.created());
        EXPECT_EQ(result.fileName, QString::fromUtf16(c.file));
        EXPECT_EQ(TempWorkDir::entries(), QStringList{QString::fromUtf16(c.file)});
        EXPECT_EQ(
            drillProblems(DrillFileReader::readFile(u"./"_s + QString::fromUtf16(c.file))).size(),
            2);
        EXPECT_EQ(result.texts(),
                  QStringList({QString::fromUtf16(c.file) + u" (2題)を作成しました。"_s}));
    }
}

TEST_F(GenerationRunTest, ARecordForChosenDraws)
{
    // term1: floor(0.5 × 9) + 1 = 5, positive; term2: floor(0.15 × 9) + 1 = 2,
    // negative; praise row floor(0.57 × 20) + 1 = 12.
    RunInput window(u"drill1"_s, u"1"_s, u"9"_s);
    // Draws 1 to 3 belong to the first term and 4 to 6 to the second. In each group the first draw
    // sets the size and the second the sign: 0.9 gives plus, 0.2 gives minus. The ninth draw picks
    // the praise row. Adding or reordering draws in the generator shifts all of this.
    ScriptedSource source({0.5, 0.9, 0.0, 0.15, 0.2, 0.0, 0.0, 0.0, 0.57});
    GenerationRun run(source);
    ASSERT_EQ(run.run(window).outcome, RunOutcome::Created);

    const QByteArray bytes = TempWorkDir::read(u"drill1.tkm"_s);
    EXPECT_EQ(bytes.left(595), headerBytes());
    // The record is compared to its last byte: the answer comes before its question, a positive
    // answer has no plus sign, the question ends in a space, and each of the eight lines ends in
    // CR LF. The spaces in the hex text are only for reading, as fromHex skips them.
    EXPECT_EQ(bytes.mid(595),
              QByteArray::fromHex("33 0d0a"                                  // 3
                                  "28 2b 35 29 2b 28 2d 32 29 20 3d 20 0d0a" // (+5)+(-2) =
                                  "63 6c 73 0d0a"                            // cls
                                  "40 6d 65 73 73 0d0a"                      // @mess
                                  "8261 8292 8281 8296 828f 8149 0d0a"       // Ｂｒａｖｏ！
                                  "4b 52 43 20 79 61 74 74 61 32 32 20 30 20 32 34 30 0d0a"
                                  "40 2f 0d0a" // @/
                                  "2f 0d0a")); // /
}

TEST_F(GenerationRunTest, DifficultyOneGivesOnlyTheFourQuestionsOfOnes)
{
    RunInput window(u"ones"_s, u"400"_s, u"1"_s);
    // The fixed seed makes the 400 problems the same on each test run, so whether all four
    // questions turn up does not depend on luck.
    RandomSource source(7);
    GenerationRun run(source);
    ASSERT_EQ(run.run(window).outcome, RunOutcome::Created);

    const QList<QByteArray> lines = TempWorkDir::read(u"ones.tkm"_s).split('\n');
    std::set<std::pair<QByteArray, QByteArray>> seen;
    // Records start at line index 20, after the header, and are 8 lines apart, with the answer
    // first and the question next. Splitting at LF leaves a CR on each line, which chopped(1)
    // removes. The text after the last LF is an empty entry at index 3220; the bound at + 1 keeps
    // the loop from taking it for a record.
    for (qsizetype at = 20; at + 1 < lines.size(); at += 8)
        seen.insert({lines[at].chopped(1), lines[at + 1].chopped(1)});
    const std::set<std::pair<QByteArray, QByteArray>> all = {{"2", "(+1)+(+1) = "},
                                                             {"0", "(+1)+(-1) = "},
                                                             {"0", "(-1)+(+1) = "},
                                                             {"-2", "(-1)+(-1) = "}};
    EXPECT_EQ(seen, all);
}

TEST_F(GenerationRunTest, DifficultyZeroGivesOnesAndNegativeDifficultiesGiveZeros)
{
    // clang-format off
    const struct {
        // A size is floor(draw × difficulty) + 1, and the sign is drawn apart from it. For -3 and
        // a draw above zero that gives -2, -1 or 0, so the terms run from -2 to 2. For -1 only 0
        // is left. Text that is no number, like "abc", behaves as 0 and gives only ones.
        const char16_t *difficulty;
        int largest;
        bool zeros;
    } cases[] = {{u"0", 1, false}, {u"abc", 1, false}, {u"-3", 2, true}, {u"-1", 0, true}};
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.difficulty).toStdString());
        RunInput window(u"d"_s, u"500"_s, QString::fromUtf16(c.difficulty));
        RandomSource source(11);
        GenerationRun run(source);
        ASSERT_EQ(run.run(window).outcome, RunOutcome::Created);
        const QList<DrillProblem> readBack = drillProblems(DrillFileReader::readFile(u"d.tkm"_s));
        ASSERT_EQ(readBack.size(), 500);
        std::set<int> terms;
        for (const DrillProblem &problem : readBack)
            terms.insert({problem.term1, problem.term2});
        // The set is sorted, so its two ends are the largest and smallest terms. With 500 problems
        // both limits are expected to be reached, not merely respected.
        EXPECT_EQ(*terms.rbegin(), c.largest);
        EXPECT_EQ(*terms.begin(), -c.largest);
        EXPECT_EQ(terms.count(0), c.zeros ? 1u : 0u);
    }
    // A zero term is written with its leading space.
    EXPECT_TRUE(TempWorkDir::read(u"d.tkm"_s).contains("( 0)+( 0) = \r\n"));
}

TEST_F(GenerationRunTest, TheAnswerIsTheTrueSumAboveSixteenBits)
{
    RunInput window(u"big"_s, u"1"_s, u"32767"_s);
    // The first value is the largest double below 1, so floor(value × 32767) + 1 = 32767, the top
    // of the range. The three values repeat for the second term, making it +32767 too. The sum
    // 65534 would come out as -2 if it were cut to 16 bits.
    ScriptedSource source({0x1.fffffffffffffp-1, 0.9, 0.0});
    GenerationRun run(source);
    ASSERT_EQ(run.run(window).outcome, RunOutcome::Created);
    EXPECT_TRUE(
        TempWorkDir::read(u"big.tkm"_s).mid(595).startsWith("65534\r\n(+32767)+(+32767) = \r\n"));
}

TEST_F(GenerationRunTest, EveryRunStartsANewSequence)
{
    RunInput window(u"same"_s, u"30"_s, u"99"_s);
    // Reseeding takes a seeded source back to the start of its sequence, so two runs on the same
    // object must write identical files although the first has already used up draws.
    RandomSource seeded(2026);
    GenerationRun run(seeded);
    run.run(window);
    const QByteArray first = TempWorkDir::read(u"same.tkm"_s);
    run.run(window);
    EXPECT_EQ(TempWorkDir::read(u"same.tkm"_s), first); // nothing carried over

    RandomSource otherSeed(2027);
    GenerationRun otherRun(otherSeed);
    otherRun.run(window);
    EXPECT_NE(TempWorkDir::read(u"same.tkm"_s), first);
}

TEST_F(GenerationRunTest, ASecondRunReplacesTheWholeFile)
{
    // The old file is far longer than the new one. If it were overwritten in place without being
    // cut, its tail of x bytes would remain and the check below would find it.
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, QByteArray(100000, 'x')));
    RunInput window(u"drill1"_s, u"1"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    ASSERT_EQ(run.run(window).outcome, RunOutcome::Created);
    const QByteArray bytes = TempWorkDir::read(u"drill1.tkm"_s);
    EXPECT_EQ(bytes.count("\r\n"), 28);
    EXPECT_FALSE(bytes.contains('x'));
    // The listing also shows that replacing the file leaves no helper file behind.
    EXPECT_EQ(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});
}

TEST_F(GenerationRunTest, NumbersOutsideSixteenBitsAreRefusedAndTouchNothing)
{
    const QByteArray old = "the teacher's earlier drill\r\n";
    // 400 digits is beyond what a double can hold, whose limit is near 1.8e308, so the range check
    // must still tell too large from too small for such a text.
    const QString nines(400, u'9');
    // clang-format off
    const struct {
        // The rows with fractions sit just past the limits: 32767.5 is not cut down to 32767. As a
        // double, -32768.50000000000000000001 would become exactly -32768.5 and lose the digits
        // that place it beyond the half.
        QString number;
        QString nanido;
        RunOutcome outcome;
        const char16_t *firstLine;
    } cases[] = {
        {u"40000"_s, u"9"_s, RunOutcome::CountOutOfRange, u"問題数が大きすぎます。"},
        {u"32767.5"_s, u"9"_s, RunOutcome::CountOutOfRange, u"問題数が大きすぎます。"},
        {u"-32769"_s, u"9"_s, RunOutcome::CountOutOfRange, u"問題数が小さすぎます。"},
        {u"20"_s, u"99999"_s, RunOutcome::DifficultyOutOfRange, u"難易度が大きすぎます。"},
        {u"20"_s, u"－４００００"_s, RunOutcome::DifficultyOutOfRange, u"難易度が小さすぎます。"},
        {nines, u"9"_s, RunOutcome::CountOutOfRange, u"問題数が大きすぎます。"},
        {u"20"_s, u'-' + nines, RunOutcome::DifficultyOutOfRange, u"難易度が小さすぎます。"},
        {u"-32768.50000000000000000001"_s, u"9"_s, RunOutcome::CountOutOfRange,
         u"問題数が小さすぎます。"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number.left(40).toStdString() + " " + c.nanido.left(40).toStdString());
        // Written again for each row, so that every refusal is checked against the same earlier
        // file.
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, old));
        RunInput window(u"drill1"_s, c.number, c.nanido);
        ScriptedSource source({0.5});
        GenerationRun run(source);

        const RunResult result = run.run(window);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, QString::fromUtf16(c.firstLine));
        EXPECT_EQ(result.remedy, u"-32768 から 32767 までの数を入れてください。"_s);
        EXPECT_EQ(result.texts(), QStringList({QString::fromUtf16(c.firstLine),
                                               u"-32768 から 32767 までの数を入れてください。"_s,
                                               u"ファイルは作成していません。"_s}));
        // The plan already carries the refusal, so a caller can learn of it without starting a
        // run.
        EXPECT_TRUE(GenerationRun::plan(window).refusal);
        // A refused run takes no random numbers, as the ranges are checked before any problem is
        // made.
        EXPECT_EQ(source.draws, 0);
        EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), old);
        EXPECT_EQ(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});
    }
}

TEST_F(GenerationRunTest, AFolderThatCannotBeSyncedGivesTheDrillWithAWarning)
{
    RunInput window(u"drill1"_s, u"3"_s, u"9"_s);
    RandomSource source;
    // Only the syncing of the folder fails, a step that does not cost the user the file: the run
    // still counts as created, and the warning becomes a second line after the usual one.
    FaultyFileSystem disk(FaultyFileSystem::Call::SyncFolder);
    GenerationRun run(source, disk);

    const RunResult result = run.run(window);
    ASSERT_TRUE(result.created());
    EXPECT_EQ(result.warning, u"記録を確認できず、停電で失われるおそれがあります。"_s);
    EXPECT_EQ(result.texts(), QStringList({u"drill1.tkm (3題)を作成しました。"_s, result.warning}));
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"drill1.tkm"_s)).size(), 3);
}

TEST(DistinctPairCount, CountsTheTermsThatTheDrawsCanGive)
{
    // clang-format off
    const struct {
        // The pool is the square of the number of possible terms. Difficulty 9 has 18 terms, 9
        // sizes with two signs, so 18 × 18 = 324. Negative difficulties include zero, which has no
        // second sign: -3 gives -2 to 2, five terms and 25 pairs. The extremes exceed a signed
        // 32-bit integer, hence the 64-bit count.
        qint16 difficulty;
        qint64 pairs;
    } cases[] = {{1, 4},   {0, 4},         {2, 16},         {9, 324},           {-1, 1},
                 {-2, 9},  {-3, 25},       {32767, 4294705156}, {-32768, 4294836225}};
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(GenerationRun::distinctPairCount(c.difficulty), c.pairs) << c.difficulty;
}

TEST_F(GenerationRunTest, DistinctPairsNeverRepeatAndFillThePoolExactly)
{
    // Four problems at difficulty 1 use up the whole pool, the hardest case for drawing without
    // repeats: the last problem has just one pair left to take. Order matters in a pair, so (1,
    // -1) and (-1, 1) are two different problems.
    RunInput window(u"distinct"_s, u"4"_s, u"1"_s);
    RandomSource source(5);
    GenerationRun run(source);
    ASSERT_EQ(run.run(window, {.distinctPairs = true}).outcome, RunOutcome::Created);
    std::set<std::pair<int, int>> pairs;
    for (const DrillProblem &problem : drillProblems(DrillFileReader::readFile(u"distinct.tkm"_s)))
        pairs.insert({problem.term1, problem.term2});
    EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}));

    window.number = u"324"_s;
    window.nanido = u"9"_s;
    ASSERT_EQ(run.run(window, {.distinctPairs = true}).outcome, RunOutcome::Created);
    pairs.clear();
    const QList<DrillProblem> readBack =
        drillProblems(DrillFileReader::readFile(u"distinct.tkm"_s));
    for (const DrillProblem &problem : readBack)
        pairs.insert({problem.term1, problem.term2});
    // Both sizes are needed: the list shows that all 324 problems were written, and the set, which
    // drops duplicates, shows that none was repeated.
    EXPECT_EQ(readBack.size(), 324);
    EXPECT_EQ(pairs.size(), 324u);
}

TEST_F(GenerationRunTest, DistinctPairsRefuseACountAboveThePool)
{
    ASSERT_TRUE(TempWorkDir::write(u"distinct.tkm"_s, "old"));
    // Five is one more than the 4 pairs of difficulty 1. Both numbers are within the 16-bit range,
    // so it is the option for distinct pairs that makes the run refuse.
    RunInput window(u"distinct"_s, u"5"_s, u"1"_s);
    ScriptedSource source({0.5});
    GenerationRun run(source);
    const RunResult result = run.run(window, {.distinctPairs = true});
    EXPECT_EQ(result.outcome, RunOutcome::TooManyDistinctPairs);
    EXPECT_EQ(result.texts(), QStringList({u"難易度 1 で作れる違う問題は 4 題までです。"_s,
                                           u"問題数を 4 以下にしてください。"_s,
                                           u"ファイルは作成していません。"_s}));
    EXPECT_EQ(TempWorkDir::read(u"distinct.tkm"_s), "old");
}

TEST_F(GenerationRunTest, TheResultCarriesTheLinesToReadAndWhatEachIsAbout)
{
    using Kind = RunLine::Kind;
    // clang-format off
    const struct {
        const char16_t *number;
        FaultyFileSystem::Call failing;
        // The kinds in the order of the lines. The first line is the outcome for success and
        // failure alike. A failed write and a refused number both add two details, while a created
        // file adds at most a warning.
        QList<Kind> kinds;
    } cases[] = {
        {u"3", FaultyFileSystem::Call::None, {Kind::Outcome}},
        {u"3", FaultyFileSystem::Call::SyncFolder, {Kind::Outcome, Kind::Warning}},
        {u"3", FaultyFileSystem::Call::Write, {Kind::Outcome, Kind::Detail, Kind::Detail}}, // the old file is kept
        {u"40000", FaultyFileSystem::Call::None, {Kind::Outcome, Kind::Detail, Kind::Detail}},
    };
    // clang-format on
    for (const auto &c : cases) {
        const QString number = QString::fromUtf16(c.number);
        // The failing call is an enum, so it is cast to a number to be printed in the trace.
        SCOPED_TRACE(testing::Message() << number.toStdString() << ", failing " << int(c.failing));
        RunInput window(u"drill1"_s, number, u"9"_s);
        RandomSource source;
        FaultyFileSystem disk(c.failing);
        GenerationRun run(source, disk);

        const RunResult result = run.run(window);
        QList<Kind> kinds;
        for (const RunLine &line : result.lines)
            kinds << line.kind;
        EXPECT_EQ(kinds, c.kinds);
    }
}

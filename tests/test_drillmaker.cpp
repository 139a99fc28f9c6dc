// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The maker behind every front end: each drill with its content, its code
// and its 照合番号; a class set checked whole before anything is written,
// and one that stops part-way saying what it made.

#include "classset.h"
#include "contentfingerprint.h"
#include "drillfilereader.h"
#include "drillmaker.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the drill maker by letting it write real files in a temporary folder and comparing them
// with what it reports. Orders built by orderOf go through plan and make; the files are then read
// back, as drills or as raw bytes, and set against the content, code, fingerprint and messages in
// the MakeResult. Failures are staged by handing the maker a FaultyFileSystem or a made-up figure
// for the free space. The two tests at the end need no folder: they check the size estimate behind
// the disk-space refusal and the reading of a typed number of drills.
class DrillMakerTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so without a valid folder no
    // drill gets written somewhere else.
    void SetUp() override { ASSERT_TRUE(workDir.isValid()); }

    TempWorkDir workDir;
};

// With versions left at 0 the order is for a single drill under the plain name (drill1.tkm); with
// 3 it is a set, quiz-1.tkm to quiz-3.tkm. The difficulty is fixed at 9, which the codes checked
// below rely on. Without a seed the maker picks its own.
DrillOrder orderOf(const QString &name, const QString &count, int versions = 0,
                   std::optional<quint64> seed = std::nullopt)
{
    DrillOrder order;
    order.input = {name, count, u"9"_s};
    order.seed = seed;
    order.versions = versions;
    return order;
}

} // namespace

TEST_F(DrillMakerTest, ADrillComesWithItsContentItsCodeAndItsNumber)
{
    const DrillMaker maker;
    for (const std::optional<quint64> seed :
         {std::optional<quint64>(42), std::optional<quint64>()}) {
        SCOPED_TRACE(seed ? "seed 42" : "seeded from the clock");
        // The second round writes over the drill1.tkm and again.tkm of the first, so the file must
        // be read back after this call.
        const MakeResult result = maker.make(orderOf(u"drill1"_s, u"20"_s, 0, seed));
        ASSERT_TRUE(result.whole());
        EXPECT_EQ(result.texts(), QStringList{u"drill1.tkm (20題)を作成しました。"_s});
        ASSERT_EQ(result.made.size(), 1);
        const MadeDrill &made = result.made.first();
        const auto read = DrillFileReader::readFile(u"drill1.tkm"_s);
        // Asserted, not just expected: std::get below would throw if the reader had returned a
        // refusal.
        ASSERT_TRUE(std::holds_alternative<DrillContent>(read));
        EXPECT_EQ(made.content.problems, std::get<DrillContent>(read).problems);
        EXPECT_EQ(made.content.title, std::get<DrillContent>(read).title);
        EXPECT_EQ(made.fingerprint, ContentFingerprint::of(std::get<DrillContent>(read)));
        EXPECT_EQ(made.code.count, 20);
        EXPECT_EQ(made.code.difficulty, 9);
        // When the maker chose the seed there is no value to compare with; remaking the drill from
        // its code below shows that the reported seed is the right one.
        if (seed) {
            EXPECT_EQ(made.code.seed, *seed);
        }
        // Its code makes it again.
        ASSERT_TRUE(maker.make(DrillOrder::fromCode(made.code, u"again"_s)).whole());
        EXPECT_EQ(TempWorkDir::read(u"again.tkm"_s), TempWorkDir::read(u"drill1.tkm"_s));
        // The plan is named x and the file drill1.tkm, so holds has to go by the content and not
        // by the name.
        EXPECT_TRUE(maker.holds(maker.plan(DrillOrder::fromCode(made.code, u"x"_s)).drills.first(),
                                u"drill1.tkm"_s));
    }
    // A drill of other problems is not the drill of a code.
    ASSERT_TRUE(maker.make(orderOf(u"other"_s, u"20"_s, 0, 43)).whole());
    // Same count and difficulty as other.tkm, with seed 42 against 43: the seed alone must be
    // enough to tell them apart. A file that does not exist gives a plain false as well.
    const PlannedDrill of42 = maker.plan(orderOf(u"x"_s, u"20"_s, 0, 42)).drills.first();
    EXPECT_FALSE(maker.holds(of42, u"other.tkm"_s));
    EXPECT_FALSE(maker.holds(of42, u"missing.tkm"_s));
}

TEST_F(DrillMakerTest, APinnedSetAndItsCodes)
{
    // Pinned: a set made from a seed is the same set in every later version.
    const DrillMaker maker;
    const MakeResult result = maker.make(orderOf(u"quiz"_s, u"20"_s, 3, 5));
    ASSERT_TRUE(result.whole());
    EXPECT_EQ(result.texts(), QStringList{u"quiz-1.tkm 〜 quiz-3.tkm (3種類)を作成しました。"_s});
    // The seeds that the set's seed 5 must lead to, in the order of the versions. They are written
    // out because computing them here with the maker's own code would let a change in the
    // derivation pass unnoticed.
    const quint64 seeds[] = {0x63033b0ca389c35aull, 0xc097314d939736f8ull, 0x3b92d3f0106bc147ull};
    ASSERT_EQ(result.made.size(), 3);
    for (int version = 1; version <= 3; ++version) {
        const MadeDrill &made = result.made[version - 1];
        EXPECT_EQ(made.fileName, u"quiz-%1.tkm"_s.arg(version));
        EXPECT_EQ(made.version, version);
        EXPECT_EQ(made.versions, 3);
        // The code carries the drill's own seed, not the set's 5, so one drill of a set can be
        // made again without the others.
        EXPECT_EQ(made.code, (RemakeCode{20, 9, false, seeds[version - 1]}));
        ASSERT_TRUE(maker.make(DrillOrder::fromCode(made.code, u"again"_s)).whole());
        EXPECT_EQ(TempWorkDir::read(u"again.tkm"_s), TempWorkDir::read(made.fileName));
        EXPECT_EQ(made.content.problems, drillProblems(DrillFileReader::readFile(made.fileName)));
    }
}

TEST_F(DrillMakerTest, ASetThatCannotBeMadeWholeIsRefusedWithNothingWritten)
{
    // clang-format off
    const struct {
        const char *what;
        QString name;
        QString pdf;
        qint64 free; // bytes free on the disk
        QStringList lines;
        // The last row adds up as follows: 1024 KB for the sheet and roughly 6 KB for the three
        // drills, less the 100,000 bytes free (about 98 KB), leaves the 933 KB of the message.
        qint64 pdfBytes = 0; // the most the sheet's PDF can take
    } cases[] = {
        {"a folder in the way", u"quiz"_s, {}, -1,
         {u"quiz-2.tkm を作成できません。"_s, u"同じ名前のフォルダがあります。"_s,
          u"ファイルは作成していません。"_s}},
        {"the sheet's folder missing", u"quiz"_s, u"absent/set.pdf"_s, -1,
         {u"absent/set.pdf を作成できません。"_s, u"フォルダ「absent」が見つかりません。"_s,
          u"ファイルは作成していません。"_s}},
        {"the sheet onto a drill", u"quiz"_s, u"./quiz-3.tkm"_s, -1,
         {u"./quiz-3.tkm を作成できません。"_s, u"quiz-3.tkm と同じファイルになります。"_s,
          u"ファイルは作成していません。"_s}},
        {"a disk too full for the set", u"quiz"_s, {}, 1000,
         {u"quiz-1.tkm 〜 quiz-3.tkm (3種類) を作成できません。"_s,
          u"ディスクの空きが足りません（あと 6 KB ほど必要です）。"_s,
          u"ファイルは作成していません。"_s}},
        {"room for the drills, not for the sheet", u"quiz"_s, u"set.pdf"_s, 100'000,
         {u"quiz-1.tkm 〜 quiz-3.tkm (3種類) と set.pdf を作成できません。"_s,
          u"ディスクの空きが足りません（あと 933 KB ほど必要です）。"_s,
          u"ファイルは作成していません。"_s},
         1024 * 1024},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case; the quiz-2.tkm folder made for the first case would
        // otherwise block the later ones too.
        const TempWorkDir folder;
        ASSERT_TRUE(TempWorkDir::write(u"quiz-3.tkm"_s, "the old third drill"));
        // The set-up is tied to the row by its text: reword the row and this line together, or the
        // folder is not made and the plan is no longer refused.
        if (QString(c.what) == u"a folder in the way") {
            ASSERT_TRUE(QDir().mkdir(u"quiz-2.tkm"_s));
        }
        FaultyFileSystem disk;
        const qint64 free = c.free;
        // The same room is reported whatever path is asked about, so the result does not depend on
        // the real disk.
        const DrillMaker maker(disk, [free](const QString &) { return free; });
        DrillOrder order = orderOf(c.name, u"20"_s, 3);
        if (!c.pdf.isEmpty())
            order.otherFiles << DrillOrder::OtherFile(c.pdf, c.pdfBytes);
        const MakePlan plan = maker.plan(order);
        ASSERT_TRUE(plan.refused());
        // Making a refused plan must hand back the refusal as its result and not start on the
        // drills that could have been written.
        const MakeResult result = maker.make(plan);
        EXPECT_FALSE(result.whole());
        EXPECT_EQ(result.texts(), c.lines);
        EXPECT_TRUE(result.made.isEmpty());
        // No temporary file was even begun, which is stronger than finding none left over
        // afterwards.
        EXPECT_FALSE(disk.calls.contains(u"createTemporary"_s));
        EXPECT_EQ(TempWorkDir::read(u"quiz-3.tkm"_s), "the old third drill");
        EXPECT_FALSE(QFileInfo::exists(u"quiz-1.tkm"_s));
    }
}

TEST_F(DrillMakerTest, ASetThatFailsWhileWritingSaysWhichDrillsWereMade)
{
    // The disk fills while the second drill is written.
    ASSERT_TRUE(TempWorkDir::write(u"quiz-3.tkm"_s, "the old third drill"));
    FaultyFileSystem disk(FaultyFileSystem::Call::Write, FileProblem::DiskFull);
    // The first write, quiz-1.tkm, passes and the second, quiz-2.tkm, fails. If a drill came to
    // need two writes, the fault would hit quiz-1.tkm instead and this count would have to change.
    disk.passes = 1; // each of these drills is written in one piece
    const DrillMaker maker(disk);
    const MakeResult result = maker.make(orderOf(u"quiz"_s, u"20"_s, 3));
    EXPECT_FALSE(result.whole());
    EXPECT_EQ(result.texts(),
              QStringList({u"quiz-2.tkm (20題)を作成できませんでした。"_s,
                           u"ディスクの空きが足りません。"_s, u"quiz-1.tkm は作成しました。"_s,
                           u"quiz-3.tkm は作成していません。"_s}));
    ASSERT_EQ(result.made.size(), 1);
    EXPECT_EQ(result.made.first().fileName, u"quiz-1.tkm"_s);
    // The drill that failed is in neither list: quiz-1.tkm is in made, quiz-3.tkm is in notBegun,
    // and quiz-2.tkm is named in the message.
    EXPECT_EQ(result.notBegun, QStringList{u"quiz-3.tkm"_s});
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"quiz-1.tkm"_s, u"quiz-3.tkm"_s}));
    EXPECT_EQ(TempWorkDir::read(u"quiz-3.tkm"_s), "the old third drill");

    // Stopped by the teacher after the first: the same account.
    const MakeResult stopped =
        DrillMaker().make(DrillMaker().plan(orderOf(u"set"_s, u"20"_s, 40)),
                          [](const MadeDrill &, int done, int) { return done < 2; });
    // The callback returns true at done = 1 and false at done = 2, so two drills stay and the
    // other 38 are reported as not made. The numbers have two digits because the set has 40
    // drills.
    EXPECT_EQ(stopped.texts(), QStringList({u"途中で中止しました。"_s,
                                            u"set-01.tkm 〜 set-02.tkm は作成しました。"_s,
                                            u"set-03.tkm 〜 set-40.tkm は作成していません。"_s}));
}

TEST_F(DrillMakerTest, ASetCanBeHandedOnDrillByDrillAndItsContentMadeAgain)
{
    // A front end that writes each drill's sheet as it comes keeps no set
    // whole; the content of each is made again from its code.
    DrillOrder order = orderOf(u"quiz"_s, u"30"_s, 4, 9);
    // Must be set before the order is planned. The result then keeps the file name, code and
    // fingerprint of a drill but not its problems, so the callback is the place to take the full
    // content.
    order.keepMade = false;
    QList<DrillContent> handed;
    const DrillMaker maker;
    const MakeResult result = maker.make(maker.plan(order), [&](const MadeDrill &made, int, int) {
        handed << made.content;
        return true;
    });
    ASSERT_TRUE(result.whole());
    ASSERT_EQ(handed.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const MadeDrill &made = result.made[i];
        EXPECT_TRUE(made.content.problems.isEmpty());
        EXPECT_EQ(handed[i].problems, drillProblems(DrillFileReader::readFile(made.fileName)));
        // The fingerprint has to come from the full content, although the entry in the result no
        // longer holds the problems.
        EXPECT_EQ(made.fingerprint, ContentFingerprint::of(handed[i]));
        const DrillContent again = maker.contentOf(made);
        EXPECT_EQ(again.problems, handed[i].problems);
        EXPECT_EQ(again.fileName, handed[i].fileName);
    }
}

TEST(DrillMaker, TheRoomADrillNeedsIsNeverTooLittle)
{
    // Both ends of the 16-bit range are tried for the difficulty, and an empty drill for the
    // count, so the estimate is tested where it is most likely to be off.
    for (const qint16 count : {qint16(0), qint16(1), qint16(500)}) {
        for (const qint16 difficulty :
             {qint16(-32768), qint16(-1), qint16(0), qint16(9), qint16(99), qint16(32767)}) {
            // A fixed seed, so that a failing pair of count and difficulty fails again on the next
            // run.
            RandomSource source(7);
            GenerationRun run(source);
            const QByteArray bytes = run.bytes(
                GenerationRun::plan({u"d"_s, QString::number(count), QString::number(difficulty)}));
            // The estimate is held from both sides. For a drill of 1000 bytes it may lie between
            // 1000 and 1314 (1000 × 1.25 + 64); the fixed 64 gives very small files some slack.
            EXPECT_LE(bytes.size(), DrillMaker::largestFileSize(count, difficulty))
                << count << " " << difficulty;
            // and not far above it: a set is refused only where it would not fit.
            EXPECT_GE(double(bytes.size()) * 1.25 + 64,
                      double(DrillMaker::largestFileSize(count, difficulty)))
                << count << " " << difficulty;
        }
    }
}

TEST(ClassSet, TheNumberOfDrillsIsReadAsTheMainBoxesReadTheirs)
{
    // clang-format off
    const struct {
        QString typed;
        // Empty where the text must be refused; the refusal below is then the first of the two
        // expected lines.
        std::optional<int> versions;
        QString refusal;
    } cases[] = {
        {u"35"_s, 35, {}},
        {u"３５"_s, 35, {}},           // full-width, as an input method types it
        {u"2.5"_s, 2, {}},             // rounded half to even
        {u"1"_s, 1, {}},               // as the command line allows
        {u"999"_s, 999, {}},
        {u"0"_s, {}, u"種類の数が小さすぎます。"_s},
        {u"abc"_s, {}, u"種類の数が小さすぎます。"_s},
        {u"-3"_s, {}, u"種類の数が小さすぎます。"_s},
        {u"1000"_s, {}, u"種類の数が大きすぎます。"_s},
        {u"99999999"_s, {}, u"種類の数が大きすぎます。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto read = ClassSet::versionsFrom(c.typed);
        if (c.versions) {
            ASSERT_TRUE(std::holds_alternative<int>(read));
            EXPECT_EQ(std::get<int>(read), *c.versions);
        } else {
            ASSERT_TRUE(std::holds_alternative<QStringList>(read));
            // The second line, with the allowed range, is the same whether the number was too
            // small or too large. Text that is no number, such as abc, is refused as too small,
            // just like 0.
            EXPECT_EQ(std::get<QStringList>(read),
                      QStringList({c.refusal, u"1 から 999 までの数を入れてください。"_s}));
        }
    }
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file system refusing a drill file in the ways that every platform has,
// and a disk that fails at each step of the save: the run reports it, loses
// nothing, leaves no temporary file and works again next time.

#include "generationrun.h"
#include "randomsource.h"
#include "safefile.h"

#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oldDrill = "&\r\nthe drill that the class used last week\r\n/\r\n";

class FaultInjectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(workDir.isValid());
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
        ASSERT_TRUE(TempWorkDir::write(u"keep.tkm"_s, oldDrill));
    }

    // After a failure: the next run on the same object writes its file.
    static void expectTheNextRunWorks(GenerationRun &run, RunInput &window)
    {
        window.name = u"next"_s;
        window.number = u"3"_s;
        EXPECT_EQ(run.run(window).outcome, RunOutcome::Created);
        const QList<DrillProblem> readBack =
            drillProblems(DrillFileReader::readFile(u"next.tkm"_s));
        EXPECT_EQ(readBack.size(), 3);
        QFile::remove(u"next.tkm"_s);
    }

    TempWorkDir workDir;
};

} // namespace

TEST_F(FaultInjectionTest, EachRefusalIsReportedAndLosesNothing)
{
    // clang-format off
    const struct {
        const char *what;
        QString name;
        QString reason;
        std::function<void()> setUp;
    } cases[] = {
        {"missing folder", u"nowhere/drill1"_s, u"フォルダ「nowhere」が見つかりません。"_s, [] {}},
        {"a folder of the same name", u"folder"_s, u"同じ名前のフォルダがあります。"_s,
         [] {
             QDir().mkdir(u"folder.tkm"_s);
             TempWorkDir::write(u"folder.tkm/inside.tkm"_s, oldDrill);
         }},
        {"a name longer than the file system allows", QString(300, u'a'),
         u"ファイル名が長すぎます。"_s, [] {}},
        {"a path through a file", u"keep.tkm/drill1"_s, u"「keep.tkm」はフォルダではありません。"_s,
         [] {}},
        // The system ends a name at a NUL: the file would be written as
        // "notes.txt", over a file of another kind (found by fuzzing).
        {"a name with a NUL", u"notes.txt"_s + QChar(0), u"ファイル名に使えない文字があります。"_s,
         [] { TempWorkDir::write(u"notes.txt"_s, "the teacher's notes"); }},
        // Half of a surrogate pair is no character: it would reach the disk
        // as some other name.
        {"a name that is not text", u"drill"_s + QChar(0xD800), u"ファイル名に使えない文字があります。"_s,
         [] {}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        const auto before = FolderState::snapshot();
        RunInput window(c.name, u"20"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(source);

        const RunResult result = run.run(window);
        EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(result.oldFileKept);
        EXPECT_EQ(result.texts(),
                  QStringList({c.name + u".tkm (20題)を作成できませんでした。"_s, c.reason}));
        EXPECT_EQ(FolderState::snapshot(), before);

        expectTheNextRunWorks(run, window);
    }
}

TEST_F(FaultInjectionTest, ADiskThatFailsAtAnyStepKeepsTheOldFile)
{
    using Call = FaultyFileSystem::Call;
    // clang-format off
    const struct {
        Call call;
        FileProblem problem;
        QString reason;
    } cases[] = {
        {Call::CreateTemporary, FileProblem::DiskFull, u"ディスクの空きが足りません。"_s},
        {Call::Write, FileProblem::DiskFull, u"ディスクの空きが足りません。"_s},
        {Call::Write, FileProblem::FileTooLarge, u"ファイルが大きすぎます。"_s},
        // A failing stick or a full thin disk reports at the sync, not the
        // write: the old file must survive that too.
        {Call::Sync, FileProblem::DeviceError, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
        {Call::Sync, FileProblem::DiskFull, u"ディスクの空きが足りません。"_s},
        {Call::Replace, FileProblem::InUse, u"ファイルがほかのプログラムで使われています。"_s},
        {Call::Replace, FileProblem::Other, u"書き込めませんでした（システムのエラー番号 0）。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.call));
        const auto before = FolderState::snapshot();
        RunInput window(u"drill1"_s, u"3000"_s, u"9"_s);
        RandomSource source;
        FaultyFileSystem disk(c.call, c.problem);
        GenerationRun run(source, disk);

        const RunResult result = run.run(window);
        EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
        EXPECT_TRUE(result.oldFileKept);
        EXPECT_EQ(result.texts(),
                  QStringList({u"drill1.tkm (3000題)を作成できませんでした。"_s, c.reason,
                               u"前のファイルはそのまま残っています。"_s}));
        EXPECT_EQ(FolderState::snapshot(), before); // no temporary file either
        // Nothing is written after a failed write, and nothing is renamed
        // after a failed sync.
        EXPECT_LE(disk.calls.count(u"write"_s), c.call == Call::Write ? 1 : 100);
        if (c.call == Call::Sync || c.call == Call::Write) {
            EXPECT_FALSE(disk.calls.contains(u"replace"_s));
        }

        disk.failing = Call::None;
        expectTheNextRunWorks(run, window);
    }
}

TEST_F(FaultInjectionTest, ANameAsLongAsTheSystemAllowsCanBeReplaced)
{
    // 251 bytes and ".tkm" make the longest name most file systems take; the
    // temporary file beside it must not be longer.
    const QString name(251, u'n');
    RunInput window(name, u"2"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const RunResult result = run.run(window);
        ASSERT_EQ(result.outcome, RunOutcome::Created) << result.texts().join(u'\n').toStdString();
        EXPECT_EQ(drillProblems(DrillFileReader::readFile(name + u".tkm"_s)).size(), 2 + round);
        window.number = QString::number(3 + round);
    }
    EXPECT_EQ(TempWorkDir::entries(),
              QStringList({u"drill1.tkm"_s, u"keep.tkm"_s, name + u".tkm"_s}));
}

TEST_F(FaultInjectionTest, TheSaveSyncsTheFileBeforeItTakesTheOldOnesPlace)
{
    FaultyFileSystem disk;
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "new", disk);
    ASSERT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(saved.notes(), QStringList());
    EXPECT_EQ(disk.calls,
              QStringList({u"resolve"_s, u"createTemporary"_s, u"write"_s, u"carryOver"_s,
                           u"sync"_s, u"replace"_s, u"close"_s, u"syncFolder"_s}));
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "new");
}

TEST_F(FaultInjectionTest, WhatFailsOnceTheFileIsInPlaceIsAWarning)
{
    // A close or a folder's sync that fails after the new file took the old
    // one's place: the drill is there, but may not survive a power cut, and
    // the save says so (the PDF's save too).
    using Call = FaultyFileSystem::Call;
    for (Call call : {Call::Close, Call::SyncFolder}) {
        SCOPED_TRACE(int(call));
        FaultyFileSystem disk(call);
        const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "new", disk);
        ASSERT_EQ(saved.failure, std::nullopt);
        EXPECT_EQ(saved.warning, u"記録を確認できず、停電で失われるおそれがあります。"_s);
        EXPECT_EQ(saved.notes(), QStringList{saved.warning});
        EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "new");
        EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));
    }
}

TEST_F(FaultInjectionTest, AFileWrittenOverInPlaceGetsItsOldBytesBackOnAnyFailure)
{
    // Where a new file would not keep what the old one has, the old file is
    // written over in place; whatever fails then, its old bytes go back.
    using Call = FaultyFileSystem::Call;
    // clang-format off
    const struct {
        Call call;
        int failures;
        bool kept;
        QString reason;
    } cases[] = {
        {Call::OpenInPlace, 1, true, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
        // Nothing was written yet: it is the reading of the old file that failed.
        {Call::ReadAll, 1, true, u"前のファイルを読み込めませんでした（装置のエラー）。"_s},
        {Call::Overwrite, 1, true, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
        {Call::Sync, 1, true, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
        // The second reading is the check of what was written.
        {Call::ReadAll, 2, true, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
        // Nor can the old bytes be written back: they are in the backup.
        {Call::Overwrite, 2, false, u"ディスクに書き込めませんでした（装置のエラー）。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.call) << " x" << c.failures);
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
        FaultyFileSystem disk(c.call);
        disk.inPlace = FileSystem::InPlace::OtherNames;
        disk.failures = c.failures;
        // The first reading is the old bytes: the second one's fault is what is counted.
        if (c.call == Call::ReadAll && c.failures == 2)
            disk.passes = 1;
        const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
        ASSERT_TRUE(saved.failure);
        EXPECT_EQ(saved.failure->reason, c.reason);
        EXPECT_EQ(saved.failure->oldFileKept, c.kept);
        if (c.kept) {
            EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), oldDrill);
            EXPECT_EQ(saved.failure->backup, QString());
            EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));
        } else {
            EXPECT_EQ(saved.failure->backup, u"drill1.tkm~"_s);
            EXPECT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), oldDrill);
            ASSERT_TRUE(QFile::remove(u"drill1.tkm~"_s));
        }
        EXPECT_FALSE(disk.calls.contains(u"createTemporary"_s));
    }

    // And when all goes well, the save says what it did.
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    FaultyFileSystem disk;
    disk.inPlace = FileSystem::InPlace::OtherNames;
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
    ASSERT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(
        saved.notes(),
        QStringList{
            u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s});
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill\r\n");
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));

    // Written without a backup beside it: the teacher is told.
    FaultyFileSystem noBackup(Call::KeepBackup);
    noBackup.inPlace = FileSystem::InPlace::OtherNames;
    const SaveResult unguarded = SafeFile::save(u"drill1.tkm"_s, "a third drill\r\n", noBackup);
    ASSERT_EQ(unguarded.failure, std::nullopt);
    EXPECT_EQ(unguarded.notes().value(1),
              u"上書きする間の控え「drill1.tkm~」を残せませんでした。"_s);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "a third drill\r\n");
}

TEST_F(FaultInjectionTest, AFileWrittenOverInPlaceThatReadsBackOtherwiseIsNotReportedMade)
{
    // A disk that takes the bytes without an error but keeps others (a
    // failing stick, a full network share): the save reads them back,
    // finds them changed, and puts the old ones back.
    class ChangingDisk : public FaultyFileSystem
    {
    public:
        FileError readAll(Handle handle, QByteArray &bytes) override
        {
            const FileError error = FaultyFileSystem::readAll(handle, bytes);
            if (++reads == 2 && !bytes.isEmpty())
                bytes[0] = char(bytes[0] ^ 1);
            return error;
        }
        int reads = 0;
    };
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    ChangingDisk disk;
    disk.inPlace = FileSystem::InPlace::OtherNames;
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
    EXPECT_EQ(disk.reads, 2); // the old bytes, then the check
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->reason, u"書き込んだ内容を読み返すと違っていました。"_s);
    EXPECT_TRUE(saved.failure->oldFileKept);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), oldDrill);
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));
}

TEST_F(FaultInjectionTest, ARunThatWritesOverTheOldFileSaysSoInItsStatus)
{
    // What the save did follows the line of the drill made.
    const QString note =
        u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s;
    const QString mayBeLost = u"記録を確認できず、停電で失われるおそれがあります。"_s;
    using Call = FaultyFileSystem::Call;
    // clang-format off
    const struct {
        Call failing;
        QStringList lines;
    } cases[] = {
        {Call::None, {u"drill1.tkm (3題)を作成しました。"_s, note}},
        {Call::Close, {u"drill1.tkm (3題)を作成しました。"_s, note, mayBeLost}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.failing));
        RunInput window(u"drill1"_s, u"3"_s, u"9"_s);
        RandomSource source;
        FaultyFileSystem disk(c.failing);
        disk.inPlace = FileSystem::InPlace::OtherNames;
        GenerationRun run(source, disk);
        const RunResult result = run.run(window);
        ASSERT_TRUE(result.created());
        EXPECT_EQ(result.texts(), c.lines);
        EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"drill1.tkm"_s)).size(), 3);
        EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));
    }
}

namespace {

// The native file system's wait for a file that another save holds, made
// short for a test that holds one itself, and given back afterwards.
class ShortWait
{
public:
    ShortWait() { FileSystem::native().setLongestWait(std::chrono::milliseconds(50)); }
    ~ShortWait() { FileSystem::native().setLongestWait(m_usual); }
    Q_DISABLE_COPY_MOVE(ShortWait)

private:
    std::chrono::milliseconds m_usual = FileSystem::native().longestWait();
};

} // namespace

TEST_F(FaultInjectionTest, ASaveWritingOverInPlaceIsWaitedForByOtherSavesAndReaders)
{
    // While one save writes the drill over in place (its new bytes there,
    // not yet checked), another save that would replace it by a new file,
    // and a reader, wait for it; held for longer than they wait, they say
    // so.  Had the other save renamed its file over the old one, this one
    // would have gone on writing a file of no name and said it had saved.
    const ShortWait shortWait;
    FaultyFileSystem disk;
    disk.inPlace = FileSystem::InPlace::OtherNames;
    std::optional<SaveResult> other;
    QString read;
    disk.before = [&](FaultyFileSystem::Call call) {
        if (call != FaultyFileSystem::Call::Sync || other)
            return;
        other = SafeFile::save(u"drill1.tkm"_s, "another teacher's drill\r\n");
        const auto result = DrillFileReader::readFile(u"drill1.tkm"_s);
        const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
        read = refusal ? refusal->message() : u"read"_s;
    };
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->failure);
    EXPECT_EQ(other->failure->reason, u"ファイルがほかのプログラムで使われています。"_s);
    EXPECT_TRUE(other->failure->oldFileKept);
    EXPECT_EQ(read, u"ファイル「drill1.tkm」がほかのプログラムで使われています。"_s);
    EXPECT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill\r\n");
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"keep.tkm"_s}));

    // Let go, the file is replaced as ever.
    const SaveResult after = SafeFile::save(u"drill1.tkm"_s, "another teacher's drill\r\n");
    EXPECT_EQ(after.failure, std::nullopt);
    EXPECT_EQ(after.notes(), QStringList());
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "another teacher's drill\r\n");
}

TEST_F(FaultInjectionTest, AFileThatAnotherProgramMakesUnderTheNewNameMeanwhileIsKept)
{
    // Between the look at the name and the placing of the new file, another
    // program makes a file of that name: its file stays, and the save says
    // why it made none.
    const auto named = FileSystem::withNamedTemporaries();
    for (FileSystem *system : {&FileSystem::native(), named.get()}) {
        SCOPED_TRACE(system == named.get() ? "named" : "native");
        FaultyFileSystem disk(FaultyFileSystem::Call::None, FileProblem::None, *system);
        disk.before = [](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Replace)
                TempWorkDir::write(u"new.tkm"_s, "another program's file");
        };
        const SaveResult saved = SafeFile::save(u"new.tkm"_s, "the new drill\r\n", disk);
        ASSERT_TRUE(saved.failure);
        EXPECT_EQ(
            saved.failure->reason,
            u"作成する間に、ほかのプログラムが同じ名前のファイルを作ったため、置き換えませんでした。"_s);
        EXPECT_FALSE(saved.failure->oldFileKept);
        EXPECT_EQ(TempWorkDir::read(u"new.tkm"_s), "another program's file");
        EXPECT_EQ(TempWorkDir::entries(),
                  QStringList({u"drill1.tkm"_s, u"keep.tkm"_s, u"new.tkm"_s}));
        ASSERT_TRUE(QFile::remove(u"new.tkm"_s));
    }
}

TEST_F(FaultInjectionTest, ABackupThatAnotherProgramReplacedMeanwhileIsNotRemoved)
{
    // While the drill is written over, another program puts a file of its
    // own under the backup's name: the save, done, takes away only its own.
    ASSERT_TRUE(TempWorkDir::write(u"copy.txt"_s, "the teacher's copy"));
    FaultyFileSystem disk;
    disk.inPlace = FileSystem::InPlace::OtherNames;
    disk.before = [](FaultyFileSystem::Call call) {
        if (call == FaultyFileSystem::Call::Overwrite) {
            QFile::remove(u"drill1.tkm~"_s);
            QFile::rename(u"copy.txt"_s, u"drill1.tkm~"_s);
        }
    };
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
    EXPECT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill\r\n");
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), "the teacher's copy");
    EXPECT_EQ(TempWorkDir::entries(),
              QStringList({u"drill1.tkm"_s, u"drill1.tkm~"_s, u"keep.tkm"_s}));
}

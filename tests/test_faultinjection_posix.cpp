// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The refusals that only POSIX systems have: permissions, links in shared
// folders, special files, owners, a file-size limit, a folder deleted under
// the program.  Those that need another user or a limit run in a child
// process; run as root, the permission cases run as nobody.

#include "generationrun.h"
#include "processsetup.h"
#include "randomsource.h"

#include "childprocess.h"
#include "drillproblems.h"
#include "fakewindow.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oldDrill = "&\r\nthe drill that the class used last week\r\n/\r\n";

// The run's outcome and status lines, as a child process reports them.
QByteArray runAndReport(const QString &name, const QString &count = u"20"_s)
{
    FakeWindow window(name, count, u"9"_s);
    RandomSource source;
    GenerationRun run(window, source);
    const RunResult result = run.run();
    return (result.created() ? "Created\n" : "NotWritten\n") +
           window.statusTexts().join(u'\n').toUtf8();
}

QStringList lines(const QByteArray &report)
{
    return QString::fromUtf8(report).split(u'\n');
}

QString failedLines(const QString &name, const QString &reason, bool oldKept)
{
    QStringList expected = {u"NotWritten"_s, name + u".tkm (20題)を作成できませんでした。"_s,
                            reason};
    if (oldKept)
        expected << u"前のファイルはそのまま残っています。"_s;
    return expected.join(u'\n');
}

bool makeSymlink(const char *to, const char *at, std::optional<uid_t> owner = {})
{
    if (::symlink(to, at) != 0)
        return false;
    return !owner || ::lchown(at, *owner, gid_t(-1)) == 0;
}

class PosixFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(workDir.isValid());
        // A child that runs as nobody must be able to work here.
        if (ChildProcess::isRoot()) {
            ASSERT_EQ(
                ::chown(".", ChildProcess::unprivilegedUser(), ChildProcess::unprivilegedGroup()),
                0);
        }
    }

    TempWorkDir workDir;
};

} // namespace

TEST_F(PosixFaultTest, AFolderThatMayNotBeWrittenKeepsItsFile)
{
    // The folder is read-only; one file in it may be written, which a
    // create-or-truncate would overwrite in place.  In place, a crash
    // halfway would leave half a drill, so the save refuses both.
    ASSERT_TRUE(QDir().mkdir(u"locked"_s));
    ASSERT_TRUE(TempWorkDir::write(u"locked/drill1.tkm"_s, oldDrill));
    ASSERT_EQ(::chmod("locked/drill1.tkm", 0666), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    const auto before = FolderState::snapshot();

    const ChildProcess::Result child = ChildProcess::run(
        []() -> QByteArray {
            return runAndReport(u"locked/drill1"_s) + "\n--\n" + runAndReport(u"locked/new"_s);
        },
        true);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(QString::fromUtf8(child.report),
              failedLines(u"locked/drill1"_s,
                          u"フォルダに書き込めないため、安全に置き換えられません。"_s, true) +
                  u"\n--\n"_s +
                  failedLines(u"locked/new"_s, u"この場所に書き込む権限がありません。"_s, false));
    EXPECT_EQ(FolderState::snapshot(), before);
    ::chmod("locked", 0755);
}

TEST_F(PosixFaultTest, AFileThatMayNotBeWrittenIsNotReplaced)
{
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    ASSERT_EQ(::chmod("drill1.tkm", 0444), 0);
    const auto before = FolderState::snapshot();
    const ChildProcess::Result child =
        ChildProcess::run([] { return runAndReport(u"drill1"_s); }, true);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(
        QString::fromUtf8(child.report),
        failedLines(u"drill1"_s, u"同じ名前のファイルが書き込み禁止になっています。"_s, true));
    EXPECT_EQ(FolderState::snapshot(), before);
}

TEST_F(PosixFaultTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    // The limit is far below the file: the write stops partway.  Without the
    // programs' start-up the signal would end the child; with it, the write
    // fails with EFBIG and the run says so.  ":drill1" is a name that Qt
    // could take for a built-in resource (found by fuzzing).
    for (const QString &name : {u"drill1"_s, u":drill1"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(TempWorkDir::write(u"./"_s + name + u".tkm"_s, oldDrill));
        const auto before = FolderState::snapshot();
        const ChildProcess::Result child = ChildProcess::run([&] {
            ProcessSetup::prepare();
            const rlimit limit{16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return runAndReport(name, u"32767"_s);
        });
        ASSERT_TRUE(child.exited) << "the child died of the limit";
        EXPECT_EQ(lines(child.report),
                  QStringList({u"NotWritten"_s, name + u".tkm (32767題)を作成できませんでした。"_s,
                               u"ファイルが大きすぎます。"_s,
                               u"前のファイルはそのまま残っています。"_s}));
        EXPECT_EQ(FolderState::snapshot(), before);
    }
}

TEST_F(PosixFaultTest, SpecialFilesAreLeftAsTheyAre)
{
    // A named pipe would block the run and a device would take the drill;
    // both, and a link to one, stay as they are.
    ASSERT_EQ(::mkfifo("pipe.tkm", 0644), 0);
    ASSERT_TRUE(makeSymlink("pipe.tkm", "link.tkm"));
    const auto before = FolderState::snapshot();
    for (const char *name : {"pipe", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QString::fromUtf8(runAndReport(QString::fromLatin1(name))),
                  failedLines(QString::fromLatin1(name),
                              u"「pipe.tkm」は普通のファイルではないため、置き換えません。"_s,
                              false));
        EXPECT_EQ(FolderState::snapshot(), before);
    }
}

TEST_F(PosixFaultTest, LinksAreFollowedOnlyWhereTheKernelWouldFollowThem)
{
    // A teacher's drill, and a class folder that everyone may write, with
    // the sticky bit, as /tmp has.
    ASSERT_TRUE(QDir().mkdir(u"home"_s));
    ASSERT_TRUE(TempWorkDir::write(u"home/drill.tkm"_s, oldDrill));
    ASSERT_TRUE(QDir().mkdir(u"class"_s));
    ASSERT_EQ(::chmod("class", 01777), 0);

    // The teacher's own link is followed: the drill is written where it
    // points and the link stays a link.
    ASSERT_TRUE(makeSymlink("../home/drill.tkm", "class/mine.tkm"));
    EXPECT_EQ(lines(runAndReport(u"class/mine"_s)).value(0), u"Created"_s);
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"home/drill.tkm"_s)).size(), 20);
    EXPECT_TRUE(QFileInfo(u"class/mine.tkm"_s).isSymLink());

    // A link that another user planted there is not.
    if (!ChildProcess::isRoot())
        GTEST_SKIP() << "planting another user's link needs root";
    ASSERT_TRUE(TempWorkDir::write(u"home/drill.tkm"_s, oldDrill));
    ASSERT_TRUE(
        makeSymlink("../home/drill.tkm", "class/planted.tkm", ChildProcess::unprivilegedUser()));
    const auto before = FolderState::snapshot();
    EXPECT_EQ(QString::fromUtf8(runAndReport(u"class/planted"_s)),
              failedLines(u"class/planted"_s,
                          u"「class/planted.tkm」は他のユーザーのリンクのため、たどりません。"_s,
                          false));
    EXPECT_EQ(FolderState::snapshot(), before);

    // The same link in a folder that is not shared is followed, as the
    // kernel would.
    ASSERT_EQ(::chmod("class", 0755), 0);
    EXPECT_EQ(lines(runAndReport(u"class/planted"_s)).value(0), u"Created"_s);
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"home/drill.tkm"_s)).size(), 20);
}

TEST_F(PosixFaultTest, TheNewFileKeepsTheOldOnesModeAndOwner)
{
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    ASSERT_EQ(::chmod("drill1.tkm", 0640), 0);
    const bool root = ChildProcess::isRoot();
    // Run as root, the old file belongs to nobody, as a pupil's drill in a
    // shared folder might.
    if (root) {
        ASSERT_EQ(::chown("drill1.tkm", ChildProcess::unprivilegedUser(),
                          ChildProcess::unprivilegedGroup()),
                  0);
    }
    struct stat old;
    ASSERT_EQ(::stat("drill1.tkm", &old), 0);

    EXPECT_EQ(lines(runAndReport(u"drill1"_s)).value(0), u"Created"_s);
    struct stat replaced;
    ASSERT_EQ(::stat("drill1.tkm", &replaced), 0);
    EXPECT_NE(replaced.st_ino, old.st_ino); // a new file, not the old one rewritten
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(replaced.st_uid, old.st_uid);
    EXPECT_EQ(replaced.st_gid, old.st_gid);

    // A new name gets what the user's mask allows, not the private mode of
    // the temporary file.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(lines(runAndReport(u"fresh"_s)).value(0), u"Created"_s);
    ::umask(mask);
    struct stat fresh;
    ASSERT_EQ(::stat("fresh.tkm", &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 07777, 0644u);
}

TEST_F(PosixFaultTest, ADeletedWorkingFolderIsNamedAsSuch)
{
    ASSERT_TRUE(QDir().mkdir(u"gone"_s));
    const ChildProcess::Result child = ChildProcess::run([] {
        if (::chdir("gone") != 0 || ::rmdir("../gone") != 0)
            return QByteArray("setup failed");
        return runAndReport(u"drill1"_s);
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(
        QString::fromUtf8(child.report),
        failedLines(u"drill1"_s, u"作業中のフォルダが削除されたか、移動されました。"_s, false));
}

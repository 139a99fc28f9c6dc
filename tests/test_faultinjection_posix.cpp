// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The refusals that only POSIX systems have: permissions, links in shared
// folders, special files, owners, a file-size limit, a folder deleted under
// the program.  Those that need another user or a limit run in a child
// process; run as root, the permission cases run as nobody.

#include "generationrun.h"
#include "processsetup.h"
#include "randomsource.h"
#include "safefile.h"

#include "childprocess.h"
#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oldDrill = "&\r\nthe drill that the class used last week\r\n/\r\n";

// The run's outcome and status lines, as a child process reports them.
QByteArray runAndReport(const QString &name, const QString &count = u"20"_s)
{
    RunInput window(name, count, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    const RunResult result = run.run(window);
    return (result.created() ? "Created\n" : "NotWritten\n") + result.texts().join(u'\n').toUtf8();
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

    // drill1.tkm, also named other.tkm, as a save in place killed while it
    // wrote over the file leaves it: its NAME~ of the old bytes beside it.
    static void killASaveInPlace()
    {
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
        ASSERT_EQ(::link("drill1.tkm", "other.tkm"), 0);
        const ChildProcess::Result killed = ChildProcess::run([]() -> QByteArray {
            FaultyFileSystem disk;
            disk.inPlace = FileSystem::InPlace::OtherNames;
            disk.before = [](FaultyFileSystem::Call call) {
                if (call == FaultyFileSystem::Call::Overwrite)
                    ::raise(SIGKILL);
            };
            SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
            return "not killed";
        });
        ASSERT_EQ(killed.signal, SIGKILL);
        ASSERT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), oldDrill);
    }

    TempWorkDir workDir;
};

} // namespace

TEST_F(PosixFaultTest, ANewFileInAFolderThatMayNotBeWrittenIsRefused)
{
    ASSERT_TRUE(QDir().mkdir(u"locked"_s));
    ASSERT_EQ(::chmod("locked", 0555), 0);
    const auto before = FolderState::snapshot();
    const ChildProcess::Result child =
        ChildProcess::run([] { return runAndReport(u"locked/new"_s); }, true);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(QString::fromUtf8(child.report),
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

namespace {

struct stat statOf(const char *path)
{
    struct stat there = {};
    ::stat(path, &there);
    return there;
}

// An access control list as the kernel keeps it in system.posix_acl_access:
// the owner may read and write, nobody and the rest may read.
QByteArray aclGivingNobodyRead()
{
    QByteArray acl;
    auto add32 = [&](quint32 value) { acl.append(reinterpret_cast<const char *>(&value), 4); };
    auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&permissions), 2);
        add32(id);
    };
    add32(2);                                                  // the format's version
    entry(0x01, 6, quint32(-1));                               // the owner
    entry(0x02, 4, quint32(ChildProcess::unprivilegedUser())); // nobody
    entry(0x04, 4, quint32(-1));                               // the group
    entry(0x10, 4, quint32(-1));                               // the mask
    entry(0x20, 4, quint32(-1));                               // the others
    return acl;
}

QByteArray attribute(const char *path, const char *name)
{
    char value[256];
    const ssize_t size = ::getxattr(path, name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, size);
}

} // namespace

TEST_F(PosixFaultTest, AnOldFileKeepsItsOwnerLinksAndFolderWrittenOverInPlace)
{
    // Where a new file in its place would lose what the old one has, the
    // run writes over the old file and says so; the file keeps its inode,
    // its owner and group, its mode and its other names.  The teacher is
    // nobody when the tests run as root: the colleague's files are root's.
    const bool root = ChildProcess::isRoot();
    const gid_t sharedGroup = 100; // "users" on Debian
    // clang-format off
    const struct {
        const char *what;
        bool needsRoot;
        QString name;
        std::function<void()> setUp;
        QString note;
    } cases[] = {
        {"a colleague's drill in a shared setgid folder", true, u"shared/drill"_s, [&] {
             QDir().mkdir(u"shared"_s);
             EXPECT_EQ(::chown("shared", 0, sharedGroup), 0);
             ::chmod("shared", 02777);
             TempWorkDir::write(u"shared/drill.tkm"_s, oldDrill);
             EXPECT_EQ(::chown("shared/drill.tkm", 0, sharedGroup), 0);
             ::chmod("shared/drill.tkm", 0666);
         }, u"所有者とグループを保つため、前のファイルに上書きしました。"_s},
        {"a colleague's world-writable drill in a sticky shared folder", true, u"class/drill"_s, [] {
             QDir().mkdir(u"class"_s);
             ::chmod("class", 01777);
             TempWorkDir::write(u"class/drill.tkm"_s, oldDrill);
             ::chmod("class/drill.tkm", 0666);
         }, u"所有者とグループを保つため、前のファイルに上書きしました。"_s},
        {"a drill with a second name", false, u"linked/drill"_s, [] {
             QDir().mkdir(u"linked"_s);
             TempWorkDir::write(u"linked/drill.tkm"_s, oldDrill);
             EXPECT_EQ(::link("linked/drill.tkm", "linked/other name.tkm"), 0);
         }, u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s},
        {"a writable drill in a folder that may not be written", false, u"locked/drill"_s, [] {
             QDir().mkdir(u"locked"_s);
             TempWorkDir::write(u"locked/drill.tkm"_s, oldDrill);
             ::chmod("locked/drill.tkm", 0666);
             ::chmod("locked", 0555);
         }, u"フォルダに書き込めないため、前のファイルに上書きしました。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue; // another user's file needs root to make
        c.setUp();
        const QByteArray path = QFile::encodeName(c.name + u".tkm"_s);
        const QString folder = c.name.section(u'/', 0, 0);
        // The teacher's own files are nobody's, as the teacher is.
        if (root && !c.needsRoot) {
            for (const QString &entry : TempWorkDir::entries(folder))
                EXPECT_EQ(::chown(QFile::encodeName(folder + u'/' + entry).constData(),
                                  ChildProcess::unprivilegedUser(),
                                  ChildProcess::unprivilegedGroup()),
                          0);
            EXPECT_EQ(::chown(QFile::encodeName(folder).constData(),
                              ChildProcess::unprivilegedUser(), ChildProcess::unprivilegedGroup()),
                      0);
        }
        const QStringList entries = TempWorkDir::entries(folder);
        const struct stat old = statOf(path.constData());

        const ChildProcess::Result child =
            ChildProcess::run([&] { return runAndReport(c.name); }, true);
        ASSERT_TRUE(child.exited);
        // No backup beside it in a folder that may not be written: the
        // teacher is told so.
        QStringList expected = {u"Created"_s, c.name + u".tkm (20題)を作成しました。"_s, c.note};
        if (folder == u"locked")
            expected << u"上書きする間の控え「locked/drill.tkm~」を残せませんでした。"_s;
        EXPECT_EQ(lines(child.report), expected);
        const struct stat now = statOf(path.constData());
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(now.st_nlink, old.st_nlink);
        EXPECT_EQ(drillProblems(DrillFileReader::readFile(c.name + u".tkm"_s)).size(), 20);
        EXPECT_EQ(TempWorkDir::entries(folder), entries); // no backup, no temporary file left
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    EXPECT_EQ(TempWorkDir::read(u"linked/other name.tkm"_s),
              TempWorkDir::read(u"linked/drill.tkm"_s));
}

TEST_F(PosixFaultTest, ReplacedByANewFileAnOldOneKeepsItsAccessListAndAttributes)
{
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    const QByteArray acl = aclGivingNobodyRead();
    if (::setxattr("drill1.tkm", "system.posix_acl_access", acl.constData(), size_t(acl.size()),
                   0) != 0 ||
        ::setxattr("drill1.tkm", "user.class", "2-B", 3, 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists or attributes";
    const struct stat old = statOf("drill1.tkm");

    EXPECT_EQ(lines(runAndReport(u"drill1"_s)).value(1), u"drill1.tkm (20題)を作成しました。"_s);
    const struct stat now = statOf("drill1.tkm");
    EXPECT_NE(now.st_ino, old.st_ino); // replaced, by rename
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(attribute("drill1.tkm", "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute("drill1.tkm", "user.class"), "2-B");

    // A file without a list does not get the folder's default one.
    const QByteArray folderDefault = aclGivingNobodyRead();
    ASSERT_EQ(::setxattr(".", "system.posix_acl_default", folderDefault.constData(),
                         size_t(folderDefault.size()), 0),
              0);
    ASSERT_TRUE(TempWorkDir::write(u"plain.tkm"_s, oldDrill));
    ASSERT_EQ(::removexattr("plain.tkm", "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod("plain.tkm", 0640), 0);
    EXPECT_EQ(lines(runAndReport(u"plain"_s)).value(0), u"Created"_s);
    EXPECT_EQ(attribute("plain.tkm", "system.posix_acl_access"), QByteArray());
    EXPECT_EQ(statOf("plain.tkm").st_mode & 07777, 0640u);
}

TEST_F(PosixFaultTest, AnInterruptedSaveLeavesNoFileAndEndsAsTheSignalWould)
{
    // The signal arrives while the drill is being written, once it is synced
    // and just before it takes the old file's place; with an unnamed
    // temporary file and with a named one.  The old file stays, nothing else
    // is left, and the program ends by the signal, as without the handler.
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    const auto before = FolderState::snapshot();
    using Call = FaultyFileSystem::Call;
    const QByteArray drill(3 * 1024 * 1024, 'x');
    for (bool named : {false, true}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            for (Call at : {Call::Write, Call::Replace}) {
                SCOPED_TRACE(testing::Message()
                             << "named " << named << ", signal " << signal << ", call " << int(at));
                const ChildProcess::Result child = ChildProcess::run([&]() -> QByteArray {
                    ProcessSetup::prepare();
                    const auto namedSystem = FileSystem::withNamedTemporaries();
                    FaultyFileSystem disk(Call::None, FileProblem::None,
                                          named ? *namedSystem : FileSystem::native());
                    int writes = 0;
                    disk.before = [&](Call call) {
                        if (call == at && (call != Call::Write || ++writes == 2))
                            ::raise(signal);
                    };
                    SafeFile file(u"drill1.tkm"_s, disk);
                    file.open();
                    for (int i = 0; i < 3; ++i)
                        file.write(std::string_view(drill.constData(), 1024 * 1024));
                    file.commit();
                    return "survived";
                });
                EXPECT_FALSE(child.exited);
                EXPECT_EQ(child.signal, signal);
                EXPECT_EQ(child.report, QByteArray());
                EXPECT_EQ(FolderState::snapshot(), before);
            }
        }
    }
}

TEST_F(PosixFaultTest, AnInterruptionWaitsUntilAFileWrittenOverInPlaceIsWhole)
{
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, oldDrill));
    ASSERT_EQ(::link("drill1.tkm", "other.tkm"), 0);
    const ChildProcess::Result child = ChildProcess::run([]() -> QByteArray {
        ProcessSetup::prepare();
        FaultyFileSystem disk;
        disk.before = [](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Overwrite)
                ::raise(SIGTERM);
        };
        const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n", disk);
        return saved.failure ? "failed" : "saved";
    });
    EXPECT_EQ(child.signal, SIGTERM);
    EXPECT_EQ(child.report, QByteArray()); // ended before it could say so
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill\r\n");
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));
}

TEST_F(PosixFaultTest, ABackupStaysTrue)
{
    // A save in place killed while it wrote over the file leaves its NAME~.
    ASSERT_NO_FATAL_FAILURE(killASaveInPlace());

    // The next save replaces it with its own, whole, and takes that away.
    const auto saveInPlace = [](const QByteArray &bytes) {
        FaultyFileSystem disk;
        disk.inPlace = FileSystem::InPlace::OtherNames;
        return SafeFile::save(u"drill1.tkm"_s, bytes, disk);
    };
    const QStringList inPlace = {
        u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s};
    SaveResult saved = saveInPlace("a second drill\r\n");
    ASSERT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(saved.notes(), inPlace);
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));

    // A NAME~ of the teacher's own stays as it is, and the save says it had none.
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm~"_s, "the teacher's copy"));
    saved = saveInPlace("a third drill\r\n");
    ASSERT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(saved.notes(),
              inPlace + QStringList{u"上書きする間の控え「drill1.tkm~」を残せませんでした。"_s});
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), "the teacher's copy");
    EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), "a third drill\r\n");
    EXPECT_EQ(TempWorkDir::entries(),
              QStringList({u"drill1.tkm"_s, u"drill1.tkm~"_s, u"other.tkm"_s}));
}

TEST_F(PosixFaultTest, AStaleBackupIsReplacedOnlyWhileItIsTheProgramsOwn)
{
    // A killed save in place left its NAME~, the program's own.  The moment
    // the next save looks at it, another program puts the teacher's own
    // copy under that name: whatever the save then does, that copy stays.
    ASSERT_NO_FATAL_FAILURE(killASaveInPlace());
    ASSERT_TRUE(TempWorkDir::write(u"copy.txt"_s, "the teacher's copy"));

    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, ".", IN_OPEN), 0);
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    std::thread otherProgram([&] {
        alignas(inotify_event) char events[4096];
        while (true) {
            pollfd ready[] = {{watch, POLLIN, 0}, {done[0], POLLIN, 0}};
            // What was opened is read before the end of the save is heeded:
            // on a busy machine both may be there when this thread runs.
            if (::poll(ready, 2, -1) < 0 || !(ready[0].revents & POLLIN))
                return;
            const ssize_t size = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                if (event->len && std::string_view(event->name) == "drill1.tkm~") {
                    ::rename("copy.txt", "drill1.tkm~");
                    return;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    });
    FaultyFileSystem disk;
    disk.inPlace = FileSystem::InPlace::OtherNames;
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "a second drill\r\n", disk);
    EXPECT_EQ(::write(done[1], "x", 1), 1);
    otherProgram.join();
    ::close(done[0]);
    ::close(done[1]);
    ::close(watch);

    EXPECT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "a second drill\r\n");
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), "the teacher's copy");
    EXPECT_EQ(TempWorkDir::entries(),
              QStringList({u"drill1.tkm"_s, u"drill1.tkm~"_s, u"other.tkm"_s}));
}

// What the system gives a file it makes: its mode and its access control list.
QByteArray madeAs(const char *path)
{
    struct stat status;
    if (::stat(path, &status) != 0)
        return "none";
    QByteArray acl(4096, '\0');
    const ssize_t size =
        ::getxattr(path, "system.posix_acl_access", acl.data(), size_t(acl.size()));
    return QByteArray::number(status.st_mode & 07777, 8) + ' ' +
           acl.left(qMax<ssize_t>(size, 0)).toHex();
}

TEST_F(PosixFaultTest, ANewFileIsMadeAsTheSystemMakesOne)
{
    // A folder whose default list lets a group of colleagues write what is
    // made in it; the kernel, not the umask, decides there.
    const QString setfacl = QStandardPaths::findExecutable(u"setfacl"_s);
    if (setfacl.isEmpty())
        GTEST_SKIP() << "setfacl is not installed";
    ASSERT_TRUE(QDir().mkdir(u"shared"_s));
    ASSERT_TRUE(QDir().mkdir(u"plain"_s));
    if (QProcess::execute(setfacl,
                          {u"-d"_s, u"-m"_s, u"u::rw,g::rw,o::r,g:staff:rw"_s, u"shared"_s}) != 0)
        GTEST_SKIP() << "this file system keeps no access control lists";

    for (const char *folder : {"shared", "plain"}) {
        for (bool named : {false, true}) {
            SCOPED_TRACE(testing::Message() << folder << (named ? ", named" : ", unnamed"));
            const QByteArray by = QByteArray(folder) + "/by-hand";
            const QByteArray drill = QByteArray(folder) + "/new.tkm";
            const ChildProcess::Result child = ChildProcess::run([&]() -> QByteArray {
                ::umask(027);
                const int fd = ::open(by.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                if (fd < 0 || ::close(fd) != 0)
                    return "no file by hand";
                const auto namedSystem = FileSystem::withNamedTemporaries();
                const SaveResult saved =
                    SafeFile::save(QString::fromUtf8(drill), "a drill\r\n",
                                   named ? *namedSystem : FileSystem::native());
                return saved.failure ? saved.failure->reason.toUtf8() : QByteArray("saved");
            });
            ASSERT_EQ(child.report, "saved");
            EXPECT_EQ(madeAs(drill.constData()), madeAs(by.constData()));
            // And a file that is there keeps what it has.
            ASSERT_EQ(::chmod(drill.constData(), 0604), 0);
            const QByteArray before = madeAs(drill.constData());
            ASSERT_EQ(SafeFile::save(QString::fromUtf8(drill), "b\r\n").failure, std::nullopt);
            EXPECT_EQ(madeAs(drill.constData()), before);
            ASSERT_TRUE(QFile::remove(QString::fromUtf8(drill)) &&
                        QFile::remove(QString::fromUtf8(by)));
        }
    }
}

// What a save that was killed while it wrote leaves: its named temporary
// file, which only a later save knows for the program's.
QString killedSavesFile(const QString &folder = u"."_s)
{
    const QStringList before = TempWorkDir::entries(folder);
    const ChildProcess::Result child = ChildProcess::run([&]() -> QByteArray {
        const auto named = FileSystem::withNamedTemporaries();
        FaultyFileSystem disk(FaultyFileSystem::Call::None, FileProblem::None, *named);
        disk.before = [](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Write)
                ::raise(SIGKILL);
        };
        SafeFile::save(folder + u"/drill1.tkm"_s, "half a drill", disk);
        return "not killed";
    });
    if (child.signal != SIGKILL)
        return {};
    QStringList left = TempWorkDir::entries(folder);
    for (const QString &name : before)
        left.removeOne(name);
    return left.size() == 1 ? left[0] : QString();
}

TEST_F(PosixFaultTest, ASaveTakesAwayOnlyTheTemporaryFilesThatNoLiveSaveHolds)
{
    // Left by a killed save: its own, unlocked.
    const QString killed = killedSavesFile();
    ASSERT_FALSE(killed.isEmpty());
    // A live save's, in another process: locked.
    const QString live = killedSavesFile();
    ASSERT_FALSE(live.isEmpty());
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX | LOCK_NB), 0);
    // A save's, with other names now, or another user's.
    const QString linked = killedSavesFile();
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), "notes.txt"), 0);
    if (ChildProcess::isRoot()) {
        const QString nobodys = killedSavesFile();
        ASSERT_EQ(::chown(QFile::encodeName(nobodys).constData(), ChildProcess::unprivilegedUser(),
                          gid_t(-1)),
                  0);
    }
    // The teacher's own files: names of the old pattern, and one of exactly
    // the pattern of the program's, made by hand.
    ASSERT_TRUE(TempWorkDir::write(u".tkm-settings"_s, "notes"));
    ASSERT_TRUE(TempWorkDir::write(u".tkm-20260401"_s, "b"));
    ASSERT_TRUE(TempWorkDir::write(u".~tkm-handmade0001.tmp"_s, "the teacher's own"));
    QStringList expected = TempWorkDir::entries();
    expected.removeOne(killed);
    expected << u"drill1.tkm"_s;
    expected.sort();

    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const ChildProcess::Result child = ChildProcess::run([named] {
            const auto namedSystem = FileSystem::withNamedTemporaries();
            const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill\r\n",
                                                    named ? *namedSystem : FileSystem::native());
            return saved.failure ? saved.failure->reason.toUtf8() : QByteArray("saved");
        });
        ASSERT_TRUE(child.exited);
        EXPECT_EQ(child.report, "saved");
        EXPECT_EQ(TempWorkDir::entries(), expected);
        EXPECT_EQ(TempWorkDir::read(u".tkm-settings"_s), "notes");
        EXPECT_EQ(TempWorkDir::read(u".~tkm-handmade0001.tmp"_s), "the teacher's own");
    }
    ::close(liveFd);
}

namespace {

// A program's exit code, with what it says left unshown; -1 where it did not run.
int quietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// A FAT file system in an image, mounted on `path`: by the kernel where the
// test may mount one (root, and vfat in the kernel), otherwise through FUSE
// (fusefat).  `why` says what was missing where neither could be made.
class FatFolder
{
public:
    FatFolder()
    {
        const QStringList sbin = {u"/usr/sbin"_s, u"/sbin"_s};
        const QString mkfs = QStandardPaths::findExecutable(u"mkfs.vfat"_s, sbin);
        if (mkfs.isEmpty()) {
            why = u"mkfs.vfat (dosfstools) is not installed"_s;
            return;
        }
        QFile image(m_image);
        if (!QDir().mkdir(path) || !image.open(QIODevice::WriteOnly) ||
            !image.resize(qint64(8) << 20)) {
            why = u"no room for the image"_s;
            return;
        }
        image.close();
        if (quietly(mkfs, {m_image}) != 0) {
            why = u"mkfs.vfat failed"_s;
            return;
        }
        const QString uid = QString::number(::geteuid());
        if (ChildProcess::isRoot() &&
            quietly(u"mount"_s, {u"-o"_s, u"loop,uid="_s + uid, m_image, path}) == 0) {
            m_unmount = {u"umount"_s, {path}};
        } else if (const QString fuse = QStandardPaths::findExecutable(u"fusefat"_s);
                   !fuse.isEmpty() && quietly(fuse, {u"-o"_s, u"rw+"_s, m_image, path}) == 0) {
            m_unmount = {u"fusermount"_s, {u"-u"_s, path}};
        } else {
            why = u"no vfat mount may be made here (neither the kernel's nor fusefat)"_s;
            return;
        }
        struct stat here, there;
        if (::stat(".", &here) != 0 || ::stat(QFile::encodeName(path).constData(), &there) != 0 ||
            here.st_dev == there.st_dev)
            why = u"the image is not mounted"_s;
    }
    ~FatFolder()
    {
        if (!m_unmount.first.isEmpty())
            quietly(m_unmount.first, m_unmount.second);
    }
    Q_DISABLE_COPY_MOVE(FatFolder)

    const QString path = u"fat"_s;
    QString why; // empty once it is mounted

private:
    const QString m_image = u"fat.img"_s;
    std::pair<QString, QStringList> m_unmount;
};

} // namespace

TEST_F(PosixFaultTest, OnAFileSystemWithoutMarksNothingIsTakenForTheProgramsOwn)
{
    // FAT keeps no extended attributes, so no file there can be known for
    // the program's: a killed save's temporary file stays, and a later save
    // works beside it.  The teacher's own files stay too.
    const FatFolder fat;
    if (!fat.why.isEmpty())
        GTEST_SKIP() << qPrintable(fat.why);
    const QString killed = killedSavesFile(fat.path);
    ASSERT_FALSE(killed.isEmpty());
    ASSERT_TRUE(TempWorkDir::write(u"fat/.tkm-settings"_s, "notes"));
    ASSERT_TRUE(TempWorkDir::write(u"fat/drill1.tkm~"_s, "half a backup"));
    const QStringList before = TempWorkDir::entries(fat.path);

    const ChildProcess::Result child = ChildProcess::run([] {
        const SaveResult saved = SafeFile::save(u"fat/drill1.tkm"_s, "the new drill\r\n");
        return saved.failure ? saved.failure->reason.toUtf8() : QByteArray("saved");
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.report, "saved");
    EXPECT_EQ(TempWorkDir::read(u"fat/drill1.tkm"_s), "the new drill\r\n");
    QStringList expected = before;
    if (!expected.contains(u"drill1.tkm"_s))
        expected << u"drill1.tkm"_s;
    expected.sort();
    EXPECT_EQ(TempWorkDir::entries(fat.path), expected);
    EXPECT_EQ(TempWorkDir::read(u"fat/.tkm-settings"_s), "notes");
}

TEST_F(PosixFaultTest, AFolderRemovedDuringTheSaveIsNamed)
{
    using Call = FaultyFileSystem::Call;
    for (bool named : {false, true}) {
        for (Call at : {Call::CreateTemporary, Call::Sync, Call::Replace}) {
            SCOPED_TRACE(testing::Message() << "named " << named << ", call " << int(at));
            ASSERT_TRUE(QDir().mkdir(u"gone"_s));
            ASSERT_TRUE(TempWorkDir::write(u"gone/s.pdf"_s, "last week's sheet"));
            const auto namedSystem = FileSystem::withNamedTemporaries();
            FaultyFileSystem disk(Call::None, FileProblem::None,
                                  named ? *namedSystem : FileSystem::native());
            disk.before = [&](Call call) {
                if (call == at)
                    QDir(u"gone"_s).removeRecursively();
            };
            const SaveResult saved = SafeFile::save(u"gone/s.pdf"_s, "%PDF", disk);
            ASSERT_TRUE(saved.failure);
            EXPECT_EQ(saved.failure->reason, u"フォルダ「gone」が見つかりません。"_s);
            EXPECT_EQ(TempWorkDir::entries(), QStringList());
        }
    }
}

TEST_F(PosixFaultTest, TheReaderRefusesSpecialFilesWithoutWaitingOnThem)
{
    // A named pipe that nobody writes would block an open, or a read, for
    // ever: the child is given ten seconds.
    ASSERT_EQ(::mkfifo("pipe.tkm", 0644), 0);
    ASSERT_TRUE(makeSymlink("pipe.tkm", "link.tkm"));
    const ChildProcess::Result child = ChildProcess::run([] {
        ::alarm(10);
        QStringList refusals;
        for (const QString &name : {u"pipe.tkm"_s, u"link.tkm"_s, u"/dev/null"_s}) {
            const auto result = DrillFileReader::readFile(name);
            const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
            refusals << (refusal ? refusal->message() : u"read"_s);
        }
        return refusals.join(u'\n').toUtf8();
    });
    ASSERT_TRUE(child.exited) << "the reader waited on the pipe";
    EXPECT_EQ(lines(child.report),
              QStringList({u"「pipe.tkm」は普通のファイルではないため、読みません。"_s,
                           u"「link.tkm」は普通のファイルではないため、読みません。"_s,
                           u"「/dev/null」は普通のファイルではないため、読みません。"_s}));
}

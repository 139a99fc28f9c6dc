// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli at the edges that POSIX systems have: a disk whose sync fails
// (the real binary under strace's fault injection), a file-size limit, an
// argument that is not text, an output pipe that was closed, a named pipe to
// read; and a worksheet made without a display, by a command that loads QtGui
// only then.

#include "tempworkdir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oldDrill = "&\r\nthe drill that the class used last week\r\n/\r\n";

struct Result
{
    bool exited = false; // rather than killed by a signal
    int exitCode = -1;
    QString out;
    QString err;
};

Result run(const QString &program, const QStringList &arguments,
           const std::function<void()> &inChild = {},
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QString cli = QStringLiteral(TKM_CLI_PATH);

// Why strace cannot inject faults here (it is missing, or tracing is not
// allowed, as in some containers), or nullptr when it can.
const char *whyStraceCannotTrace(const QString &strace)
{
    if (strace.isEmpty())
        return "strace is not installed";
    if (run(strace, {u"-o"_s, u"/dev/null"_s, u"true"_s}).exitCode != 0)
        return "strace may not trace here";
    return nullptr;
}

} // namespace

class TestCliPosix : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_workDir = std::make_unique<TempWorkDir>(); }
    void cleanup() { m_workDir.reset(); }

    void aFailedSyncKeepsTheOldDrill();
    void aSetThatStopsPartWaySaysWhatItMade();
    void aSetWhoseSheetCannotBeSavedLeavesNoOldSheet();
    void aFileSizeLimitIsReportedNotFatal();
    void argumentsThatAreNotTextAreRefused();
    void aClosedOutputPipeEndsTheProgramCleanly();
    void aPdfThatCannotBeWrittenKeepsTheOldOne();
    void everyWarningOfEverySaveIsSaid();
    void aNamedPipeIsRefusedWithoutWaitingOnIt();
    void aPdfNeedsNoDisplayAndADrillNothingOfQtGui();
    void withoutItsModuleTheCommandSaysSo();
    void aLinkOntoTheDrillIsTheDrill_data();
    void aLinkOntoTheDrillIsTheDrill();
    void tooFewFileDescriptorsAreRefused();
    void qtGetsARuntimeFolderOfTheRunsOwn();
    void withoutAJapaneseFaceNoSheetIsMade();

private:
    std::unique_ptr<TempWorkDir> m_workDir;
};

void TestCliPosix::aFailedSyncKeepsTheOldDrill()
{
    // What a failing stick does: every write succeeds into the cache, and
    // the sync that should put it on the disk fails.
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (const char *why = whyStraceCannotTrace(strace))
        QSKIP(why);
    QVERIFY(TempWorkDir::write(u"old.tkm"_s, oldDrill));

    const Result result =
        run(strace, {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                     u"inject=fsync,fdatasync:error=EIO"_s, cli, u"old"_s, u"50"_s, u"9"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, u"old.tkm (50題)を作成できませんでした。\n"
                         u"ディスクに書き込めませんでした（装置のエラー）。\n"
                         u"前のファイルはそのまま残っています。\n"_s);
    QCOMPARE(TempWorkDir::read(u"old.tkm"_s), oldDrill);
    QCOMPARE(TempWorkDir::entries(), QStringList{u"old.tkm"_s});
}

void TestCliPosix::aSetThatStopsPartWaySaysWhatItMade()
{
    // The disk fills while the second drill of a set is written (its one
    // write, as strace counts them, is refused): the first is there, the
    // others as they were, and the command says which are which.
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (const char *why = whyStraceCannotTrace(strace))
        QSKIP(why);
    for (int version = 1; version <= 3; ++version)
        QVERIFY(TempWorkDir::write(u"quiz-%1.tkm"_s.arg(version), oldDrill));
    const Result result = run(strace, {u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=write"_s, u"-e"_s,
                                       u"inject=write:error=ENOSPC:when=2"_s, cli, u"--versions"_s,
                                       u"3"_s, u"quiz"_s, u"700"_s, u"9"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, u"quiz-1.tkm (700題)を作成しました。\n"_s);
    QCOMPARE(result.err, u"quiz-2.tkm (700題)を作成できませんでした。\n"
                         u"ディスクの空きが足りません。\n"
                         u"前のファイルはそのまま残っています。\n"
                         u"quiz-1.tkm は作成しました。\n"
                         u"quiz-3.tkm は作成していません。\n"_s);
    QVERIFY(TempWorkDir::read(u"quiz-1.tkm"_s) != oldDrill);
    QCOMPARE(TempWorkDir::read(u"quiz-2.tkm"_s), oldDrill);
    QCOMPARE(TempWorkDir::read(u"quiz-3.tkm"_s), oldDrill);
}

void TestCliPosix::aSetWhoseSheetCannotBeSavedLeavesNoOldSheet()
{
    // Each drill fits under the file-size limit, their sheets do not: the
    // old PDF, whose sheets are of the drills just replaced, does not stay.
    QVERIFY(TempWorkDir::write(u"set.pdf"_s, "the sheets of last week's set"));
    const Result result = run(
        cli, {u"--versions"_s, u"3"_s, u"--pdf"_s, u"set.pdf"_s, u"quiz"_s, u"700"_s, u"9"_s}, [] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    QVERIFY2(result.exited, "the program died of the file-size limit");
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, u"set.pdf (問題と解答の PDF)を作成できませんでした。\n"
                         u"ファイルが大きすぎます。\n"
                         u"前の set.pdf は、置き換えたドリルのものだったので削除しました。\n"_s);
    QCOMPARE(TempWorkDir::entries(),
             QStringList({u"quiz-1.tkm"_s, u"quiz-2.tkm"_s, u"quiz-3.tkm"_s}));
}

void TestCliPosix::aFileSizeLimitIsReportedNotFatal()
{
    QVERIFY(TempWorkDir::write(u"old.tkm"_s, oldDrill));
    const Result result = run(cli, {u"old"_s, u"32767"_s, u"9"_s}, [] {
        std::signal(SIGXFSZ, SIG_DFL); // as a shell would leave it
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QVERIFY2(result.exited, "the program died of the file-size limit");
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err.split(u'\n').value(1), u"ファイルが大きすぎます。"_s);
    QCOMPARE(TempWorkDir::read(u"old.tkm"_s), oldDrill);
}

void TestCliPosix::argumentsThatAreNotTextAreRefused()
{
    // Both names would decode to the same replacement character and land on
    // one file, neither of them the one asked for.
    for (const char *escaped : {"z\\0377", "z\\0376"}) { // z and the byte FF, z and FE
        QProcess shell;
        shell.start(u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" \"$(printf '%b' \"$1\")\" 3 9"_s, cli,
                                   QString::fromLatin1(escaped)});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 1);
        QCOMPARE(
            QString::fromUtf8(shell.readAllStandardError()).split(u'\n').value(0),
            u"tkmmaker-cli: 引数に文字として読めないバイトがあります（UTF-8 ではありません）。"_s);
    }
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

void TestCliPosix::aClosedOutputPipeEndsTheProgramCleanly()
{
    // Standard output is a pipe that nobody reads any more: the line that
    // says what was made cannot be written, and the drill stays written.
    const Result result = run(cli, {u"piped"_s, u"5"_s, u"9"_s}, [] {
        std::signal(SIGPIPE, SIG_DFL);
        int channel[2];
        if (::pipe(channel) == 0) {
            ::close(channel[0]);
            ::dup2(channel[1], STDOUT_FILENO);
            ::close(channel[1]);
        }
    });
    QVERIFY2(result.exited, "the program died of SIGPIPE");
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(TempWorkDir::read(u"piped.tkm"_s).count("\r\n"), 60);
}

void TestCliPosix::aPdfThatCannotBeWrittenKeepsTheOldOne()
{
    const QByteArray old = "%PDF- last week's sheet";
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, old));
    // Room for a drill of five problems (under 1 kB), not for its PDF.
    const Result result = run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"5"_s, u"9"_s}, [] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QVERIFY2(result.exited, "the program died of the file-size limit");
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, u"drill.tkm (5題)を作成しました。\n"_s);
    QCOMPARE(result.err, u"sheet.pdf (問題と解答の PDF)を作成できませんでした。\n"
                         u"ファイルが大きすぎます。\n"
                         u"前のファイルはそのまま残っています。\n"_s);
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), old);
    QCOMPARE(TempWorkDir::entries(), QStringList({u"drill.tkm"_s, u"sheet.pdf"_s}));
}

void TestCliPosix::everyWarningOfEverySaveIsSaid()
{
    // The folder's sync fails (fsync of the folder; the files' own syncs are
    // fdatasync): the drill's warning and the PDF's reach the user.
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (const char *why = whyStraceCannotTrace(strace))
        QSKIP(why);
    const QString mayBeLost = u"記録を確認できず、停電で失われるおそれがあります。\n"_s;
    const QString made = u"drill.tkm (3題)を作成しました。\n"
                         u"sheet.pdf (問題と解答の PDF)を作成しました。\n"_s;
    const Result unsynced =
        run(strace, {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=fsync:error=EIO"_s, cli,
                     u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s});
    QCOMPARE(unsynced.exitCode, 0);
    QCOMPARE(unsynced.out, made);
    QCOMPARE(unsynced.err, mayBeLost + mayBeLost);

    // A PDF with a second name is written over in place, and the command says so.
    QCOMPARE(::link("sheet.pdf", "also.pdf"), 0);
    const Result inPlace = run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s});
    QCOMPARE(inPlace.exitCode, 0);
    QCOMPARE(inPlace.out, made);
    QCOMPARE(
        inPlace.err,
        u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。\n"_s);
    QCOMPARE(TempWorkDir::read(u"also.pdf"_s), TempWorkDir::read(u"sheet.pdf"_s));
}

void TestCliPosix::aNamedPipeIsRefusedWithoutWaitingOnIt()
{
    QCOMPARE(::mkfifo("pipe.tkm", 0644), 0);
    const Result result = run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"--from"_s, u"pipe.tkm"_s});
    QVERIFY2(result.exited, "the command waited on the pipe");
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, u"pipe.tkm を読めませんでした。\n"
                         u"「pipe.tkm」は普通のファイルではないため、読みません。\n"
                         u"ファイルは作成していません。\n"_s);
    QCOMPARE(TempWorkDir::entries(), QStringList{u"pipe.tkm"_s});
}

void TestCliPosix::aPdfNeedsNoDisplayAndADrillNothingOfQtGui()
{
    // A platform that needs a display, and no display: --pdf must not use it.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"XDG_SESSION_TYPE"_s})
        noDisplay.remove(name);
    noDisplay.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    const Result pdf =
        run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, {}, noDisplay);
    QCOMPARE(pdf.err, QString());
    QCOMPARE(pdf.exitCode, 0);
    QVERIFY(TempWorkDir::read(u"sheet.pdf"_s).startsWith("%PDF-"));

    // Without --pdf no platform is started at all, not even a missing one.
    QProcessEnvironment noPlatform = noDisplay;
    noPlatform.insert(u"QT_QPA_PLATFORM"_s, u"no-such-platform"_s);
    const Result drill = run(cli, {u"plain"_s, u"3"_s, u"9"_s}, {}, noPlatform);
    QCOMPARE(drill.err, QString());
    QCOMPARE(drill.exitCode, 0);

#ifdef __GLIBC__
    // Nor is QtGui loaded, which would slow every plain run; the loader
    // names each library it starts.
    QProcessEnvironment loaderTells = QProcessEnvironment::systemEnvironment();
    loaderTells.insert(u"LD_DEBUG"_s, u"libs"_s);
    const Result plain = run(cli, {u"plain"_s, u"3"_s, u"9"_s}, {}, loaderTells);
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(plain.err.contains(u"libQt6Core"_s));
    QVERIFY(!plain.err.contains(u"libQt6Gui"_s));
    const Result withPdf =
        run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"plain"_s, u"3"_s, u"9"_s}, {}, loaderTells);
    QCOMPARE(withPdf.exitCode, 0);
    QVERIFY(withPdf.err.contains(u"libQt6Gui"_s));
#endif
}

void TestCliPosix::withoutItsModuleTheCommandSaysSo()
{
    // The command alone, as a broken installation would leave it.
    const QString alone = u"tkmmaker-cli"_s;
    QVERIFY(QFile::copy(QStringLiteral(TKM_CLI_PATH), alone));
    QProcess process;
    process.start(u"./"_s + alone, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             u"drill.tkm (3題)を作成しました。\n"_s);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             u"sheet.pdf (問題と解答の PDF)を作成できませんでした。\n"
             u"PDF を作るための部品 tkmmaker-worksheet が見つかりません。"
             u"tkmMaker をインストールし直してください。\n"_s);
    QVERIFY(!QFile::exists(u"sheet.pdf"_s));
}

void TestCliPosix::aLinkOntoTheDrillIsTheDrill_data()
{
    QTest::addColumn<bool>("hard");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString same = u"は同じファイルです。別々のファイルを指定してください。"_s;
    QTest::newRow("a link of one's own, to be written")
        << false << QStringList{u"--pdf"_s, u"link.pdf"_s, u"d"_s, u"3"_s, u"9"_s}
        << u"ドリル「d.tkm」と PDF「link.pdf」"_s + same;
    QTest::newRow("a link, to the drill read")
        << false << QStringList{u"--answers-pdf"_s, u"link.pdf"_s, u"--from"_s, u"d.tkm"_s}
        << u"読み込むドリル「d.tkm」と解答の PDF「link.pdf」"_s + same;
    QTest::newRow("a hard link") << true
                                 << QStringList{u"--pdf"_s, u"link.pdf"_s, u"d"_s, u"3"_s, u"9"_s}
                                 << u"ドリル「d.tkm」と PDF「link.pdf」"_s + same;
    QTest::newRow("a folder by a link")
        << false << QStringList{u"--pdf"_s, u"there/d.tkm"_s, u"d"_s, u"3"_s, u"9"_s}
        << u"ドリル「d.tkm」と PDF「there/d.tkm」"_s + same;
}

void TestCliPosix::aLinkOntoTheDrillIsTheDrill()
{
    QFETCH(bool, hard);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QVERIFY(TempWorkDir::write(u"d.tkm"_s, oldDrill));
    QVERIFY(hard ? ::link("d.tkm", "link.pdf") == 0 : ::symlink("d.tkm", "link.pdf") == 0);
    QVERIFY(::symlink(".", "there") == 0);
    const Result result = run(cli, arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.split(u'\n').value(0), u"tkmmaker-cli: "_s + reason);
    QCOMPARE(TempWorkDir::read(u"d.tkm"_s), oldDrill);
    QCOMPARE(TempWorkDir::entries(), QStringList({u"d.tkm"_s, u"link.pdf"_s, u"there"_s}));
}

void TestCliPosix::tooFewFileDescriptorsAreRefused()
{
    // Room for the program and its libraries, not for Qt's plugins, which
    // Qt would answer by ending the program inside its start.  Counted from
    // the descriptors the child has (what it inherits from the test runner
    // varies) that stay open past exec, with fcntl(), which is safe between
    // fork and exec.
    for (int spare : {1, 4}) {
        const Result result =
            run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, [spare] {
                int open = 0;
                for (int fd = 0; fd < 1024; ++fd) {
                    const int flags = ::fcntl(fd, F_GETFD);
                    open += flags != -1 && !(flags & FD_CLOEXEC);
                }
                const rlimit descriptors{rlim_t(open + spare), rlim_t(open + spare)};
                ::setrlimit(RLIMIT_NOFILE, &descriptors);
            });
        QVERIFY2(result.exited, "the program died");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, u"同時に開けるファイルの数が少なすぎるため（ulimit -n）、PDF "
                             u"を作成できません。\nファイルは作成していません。\n"_s);
        QCOMPARE(TempWorkDir::entries(), QStringList());
    }
}

void TestCliPosix::qtGetsARuntimeFolderOfTheRunsOwn()
{
    // No session's runtime folder, as in a cron job: Qt would make
    // $TMPDIR/runtime-$USER and leave it, and warn when another user had
    // planted one there.
    const QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"TMPDIR"_s, temporary.path());
    const Result clean =
        run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, {}, environment);
    QCOMPARE(clean.err, QString());
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(TempWorkDir::entries(temporary.path()), QStringList());

    const QString planted =
        temporary.path() + u"/runtime-"_s + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    QVERIFY(QDir().mkdir(planted));
    QVERIFY(QFile::setPermissions(planted, QFileDevice::Permissions(0x7777)));
    const Result beside =
        run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, {}, environment);
    QCOMPARE(beside.err, QString());
    QCOMPARE(beside.exitCode, 0);
    QCOMPARE(TempWorkDir::entries(planted), QStringList());
    QCOMPARE(TempWorkDir::entries(temporary.path()), QStringList{planted.section(u'/', -1)});
}

void TestCliPosix::withoutAJapaneseFaceNoSheetIsMade()
{
    // A fontconfig that knows no font at all: Qt would draw empty boxes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, QStringLiteral(TKM_NO_FONTS_CONF));
    const Result result =
        run(cli, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, {}, environment);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, u"日本語の書体が見つかりません。"
                         u"IPAゴシックなどの日本語の書体をインストールしてください。\n"
                         u"ファイルは作成していません。\n"_s);
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

QTEST_GUILESS_MAIN(TestCliPosix)
#include "test_cli_posix.moc"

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
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// What is there before a run: a link that leads to itself, an old drill of
// 300 MB with a second name (so written over in place), or a standard output
// on a full device.
enum Setup { None, LinkLoop, HugeOldFile, FullOutput };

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
    void aSetWhosePdfWouldNotFitIsRefusedWithNothingWritten();
    void aFileSizeLimitIsReportedNotFatal();
    void argumentsThatAreNotTextAreRefused();
    void aClosedOutputPipeEndsTheProgramCleanly();
    void aPdfThatCannotBeWrittenKeepsTheOldOne();
    void everyWarningOfEverySaveIsSaid();
    void aNamedPipeIsRefusedWithoutWaitingOnIt();
    void aPdfNeedsNoDisplayAndADrillNothingOfQtGui();
    void withoutItsModuleTheCommandSaysSo();
    void tooLittleMemoryIsSaid();
    void aLinkOntoTheDrillIsTheDrill_data();
    void aLinkOntoTheDrillIsTheDrill();
    void aNameTheSystemLeadsOntoTheDrillIsTheDrill_data();
    void aNameTheSystemLeadsOntoTheDrillIsTheDrill();
    void savesInPlaceAtOnceLeaveOneWholeDrill();
    void eachReasonIsTrue_data();
    void eachReasonIsTrue();
    void anInterruptedSaveInPlaceSaysWhatItDid();
    void aKilledSaveInPlaceLeavesAWholeBackupOrNone();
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

void TestCliPosix::aSetWhosePdfWouldNotFitIsRefusedWithNothingWritten()
{
    // A disk of its own, 1 MiB: room for the three drills (about 160 KB
    // each at most), not for their PDF beside them (about 1.2 MB at most).
    QVERIFY(QDir().mkpath(u"disk"_s));
    struct Disk
    {
        bool made = ::mount("tkm-test", "disk", "tmpfs", 0, "size=1m") == 0;
        ~Disk()
        {
            if (made)
                ::umount2("disk", MNT_DETACH);
        }
    } disk;
    if (!disk.made)
        QSKIP("no tmpfs of a size may be mounted here (it needs root, outside a container that "
              "forbids mounts): the set's room for its PDF is not tested");
    QVERIFY(TempWorkDir::write(u"disk/quiz-2.tkm"_s, oldDrill));
    const QStringList arguments = {u"--versions"_s, u"3"_s,    u"--pdf"_s, u"disk/set.pdf"_s,
                                   u"disk/quiz"_s,  u"2000"_s, u"9"_s};
    const Result refused = run(cli, arguments);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    const QStringList lines = refused.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             u"disk/quiz-1.tkm 〜 disk/quiz-3.tkm (3種類) と disk/set.pdf を作成できません。"_s);
    QVERIFY2(lines[1].startsWith(u"ディスクの空きが足りません（あと "_s), qPrintable(lines[1]));
    QCOMPARE(lines[2], u"ファイルは作成していません。"_s);
    QCOMPARE(TempWorkDir::entries(u"disk"_s), QStringList{u"quiz-2.tkm"_s});
    QCOMPARE(TempWorkDir::read(u"disk/quiz-2.tkm"_s), oldDrill);

    // Given room, the same set is made whole: the estimate is not far above.
    QVERIFY(::mount("tkm-test", "disk", nullptr, MS_REMOUNT, "size=3m") == 0);
    const Result made = run(cli, arguments);
    QCOMPARE(made.err, QString());
    QCOMPARE(made.exitCode, 0);
    QVERIFY(TempWorkDir::read(u"disk/set.pdf"_s).startsWith("%PDF-"));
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
    // The command alone, as a broken installation would leave it, run where
    // a module of that name lies, which the loader's own search would take:
    // an empty element of LD_LIBRARY_PATH is the current folder.
    QVERIFY(QDir().mkdir(u"bin"_s));
    QVERIFY(QFile::copy(QStringLiteral(TKM_CLI_PATH), u"bin/tkmmaker-cli"_s));
    const QString module =
        QFileInfo(QStringLiteral(TKM_CLI_PATH)).absolutePath() + u"/tkmmaker-worksheet.so"_s;
    QVERIFY(QFile::copy(module, u"tkmmaker-worksheet.so"_s));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_LIBRARY_PATH"_s, environment.value(u"LD_LIBRARY_PATH"_s) + u":"_s);
    const QStringList before = TempWorkDir::entries();

    const Result result =
        run(u"bin/tkmmaker-cli"_s, {u"--pdf"_s, u"sheet.pdf"_s, u"drill"_s, u"3"_s, u"9"_s}, {},
            environment);
    // Said before anything is written.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, u"PDF を作るための部品 tkmmaker-worksheet が見つかりません。"
                         u"tkmMaker をインストールし直してください。\n"
                         u"ファイルは作成していません。\n"_s);
    QCOMPARE(TempWorkDir::entries(), before);
}

void TestCliPosix::tooLittleMemoryIsSaid()
{
    // Address space limits from too little for the program's libraries to
    // more than the sheet needs: at each, the run ends by itself, says in
    // Japanese what it did, and what it wrote is whole.
    const QStringList arguments = {u"--seed"_s, u"6"_s,  u"--pdf"_s, u"s.pdf"_s,
                                   u"d"_s,      u"10"_s, u"9"_s};
    QCOMPARE(run(cli, arguments).exitCode, 0);
    const QByteArray drill = TempWorkDir::read(u"d.tkm"_s);
    int made = 0;
    for (rlim_t kilobytes = 40000; kilobytes <= 240000; kilobytes += 4000) {
        QVERIFY(QFile::remove(u"d.tkm"_s) || !QFile::exists(u"d.tkm"_s));
        QVERIFY(QFile::remove(u"s.pdf"_s) || !QFile::exists(u"s.pdf"_s));
        const Result result = run(cli, arguments, [kilobytes] {
            const rlimit space{kilobytes * 1024, kilobytes * 1024};
            ::setrlimit(RLIMIT_AS, &space);
        });
        const QByteArray trace = QByteArray::number(quint64(kilobytes)) +
                                 " KB: " + result.out.toUtf8() + result.err.toUtf8();
        QVERIFY2(result.exited, trace.constData());
        if (result.exitCode == 127) { // the loader, before the program
            QVERIFY2(result.err.contains(u"error while loading shared libraries"_s),
                     trace.constData());
            continue;
        }
        QVERIFY2(result.exitCode == 0 || result.exitCode == 1, trace.constData());
        if (result.exitCode == 1)
            QVERIFY2(result.err.contains(u"メモリが足りない"_s), trace.constData());
        const bool drillSaid = result.out.contains(u"d.tkm (10題)を作成しました。"_s);
        QCOMPARE(QFile::exists(u"d.tkm"_s), drillSaid);
        if (drillSaid)
            QCOMPARE(TempWorkDir::read(u"d.tkm"_s), drill);
        const bool pdfSaid = result.out.contains(u"s.pdf (問題と解答の PDF)を作成しました。"_s);
        QCOMPARE(QFile::exists(u"s.pdf"_s), pdfSaid);
        made += pdfSaid;
    }
    QVERIFY(made > 0); // the limits reach one that is enough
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

void TestCliPosix::aNameTheSystemLeadsOntoTheDrillIsTheDrill_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason"); // empty: the files are two
    const QString same = u"は同じファイルです。別々のファイルを指定してください。"_s;
    // x/lnk leads to y/z, so x/lnk/.. is y, not x.
    QTest::newRow("a linked folder and .., to a new drill")
        << false << QStringList{u"--pdf"_s, u"x/lnk/../d.tkm"_s, u"y/d"_s, u"3"_s, u"9"_s}
        << u"ドリル「y/d.tkm」と PDF「x/lnk/../d.tkm」"_s + same;
    QTest::newRow("a linked folder and .., to the drill read")
        << false << QStringList{u"--pdf"_s, u"x/lnk/../old.tkm"_s, u"--from"_s, u"y/old.tkm"_s}
        << u"読み込むドリル「y/old.tkm」と PDF「x/lnk/../old.tkm」"_s + same;
    QTest::newRow("a linked folder and .., to another name")
        << false << QStringList{u"--pdf"_s, u"x/lnk/../d.pdf"_s, u"y/d"_s, u"3"_s, u"9"_s}
        << QString();
    QTest::newRow("a bind mount, two new names")
        << true << QStringList{u"--pdf"_s, u"m/new.tkm"_s, u"y/new"_s, u"3"_s, u"9"_s}
        << u"ドリル「y/new.tkm」と PDF「m/new.tkm」"_s + same;
    QTest::newRow("a bind mount, another name")
        << true << QStringList{u"--pdf"_s, u"m/new.pdf"_s, u"y/new"_s, u"3"_s, u"9"_s} << QString();
}

void TestCliPosix::aNameTheSystemLeadsOntoTheDrillIsTheDrill()
{
    QFETCH(bool, bound);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(u"x"_s) && QDir().mkpath(u"y/z"_s) && QDir().mkpath(u"m"_s));
    QVERIFY(::symlink("../y/z", "x/lnk") == 0);
    QVERIFY(TempWorkDir::write(u"y/old.tkm"_s, oldDrill));
    // Taken away before the work folder is, which would otherwise empty y twice.
    struct Mount
    {
        bool made = ::mount("y", "m", nullptr, MS_BIND, nullptr) == 0;
        ~Mount()
        {
            if (made)
                ::umount2("m", MNT_DETACH);
        }
    };
    std::optional<Mount> mount;
    if (bound) {
        mount.emplace();
        if (!mount->made)
            QSKIP("no bind mount may be made here");
    }
    const QStringList before = TempWorkDir::entries(u"y"_s);

    const Result result = run(cli, arguments);
    if (reason.isEmpty()) {
        QCOMPARE(result.exitCode, 0);
        QVERIFY(TempWorkDir::read(arguments[1]).startsWith("%PDF-"));
        QVERIFY(TempWorkDir::read(arguments[2] + u".tkm"_s).startsWith("&\r\n"));
        return;
    }
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.split(u'\n').value(0), u"tkmmaker-cli: "_s + reason);
    QCOMPARE(TempWorkDir::entries(u"y"_s), before);
    QCOMPARE(TempWorkDir::read(u"y/old.tkm"_s), oldDrill);
}

void TestCliPosix::savesInPlaceAtOnceLeaveOneWholeDrill()
{
    // Forty teachers save one drill at once over a file that a rename would
    // take from its owner: another user's, in a class folder that everyone
    // may write, with the sticky bit (as root; as a user, a file with a
    // second name, which is written over in place as well).
    constexpr int writers = 40;
    const passwd *nobody = ::getpwnam("nobody");
    const bool asOthers = ::geteuid() == 0 && nobody;
    QVERIFY(QDir().mkdir(u"class"_s));
    QVERIFY(TempWorkDir::write(u"class/d.tkm"_s, oldDrill));
    QStringList left = {u"d.tkm"_s};
    QString inPlace = u"所有者とグループを保つため、前のファイルに上書きしました。"_s;
    if (asOthers) {
        QVERIFY(::chown(".", nobody->pw_uid, nobody->pw_gid) == 0);
        QVERIFY(::chmod("class", 01777) == 0 && ::chmod("class/d.tkm", 0666) == 0);
    } else {
        QVERIFY(::link("class/d.tkm", "class/other.tkm") == 0);
        left << u"other.tkm"_s;
        inPlace =
            u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s;
    }
    // Each one's drill, as it would be alone.
    QList<QByteArray> drills;
    for (int seed = 1; seed <= writers; ++seed) {
        QCOMPARE(
            run(cli, {u"--seed"_s, QString::number(seed), u"alone"_s, u"300"_s, u"9"_s}).exitCode,
            0);
        drills << TempWorkDir::read(u"alone.tkm"_s);
    }
    QVERIFY(QFile::remove(u"alone.tkm"_s));

    std::vector<std::unique_ptr<QProcess>> running;
    for (int seed = 1; seed <= writers; ++seed) {
        auto &process = running.emplace_back(std::make_unique<QProcess>());
        if (asOthers)
            process->setChildProcessModifier([uid = nobody->pw_uid, gid = nobody->pw_gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(3);
            });
        process->start(cli, {u"--seed"_s, QString::number(seed), u"class/d"_s, u"300"_s, u"9"_s});
    }
    int saved = 0;
    bool lastIsOneSaved = false;
    const QByteArray last = [&] {
        for (auto &process : running)
            process->waitForFinished(60000);
        return TempWorkDir::read(u"class/d.tkm"_s);
    }();
    for (int i = 0; i < writers; ++i) {
        QProcess &process = *running[size_t(i)];
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        if (process.exitCode() == 0) {
            QCOMPARE(out, u"class/d.tkm (300題)を作成しました。\n"_s);
            QCOMPARE(err, inPlace + u'\n');
            ++saved;
            lastIsOneSaved = lastIsOneSaved || last == drills[i];
        } else {
            // Held by the others for longer than it waits.
            QCOMPARE(process.exitCode(), 1);
            QCOMPARE(out, QString());
            QCOMPARE(err, u"class/d.tkm (300題)を作成できませんでした。\n"
                          u"ファイルがほかのプログラムで使われています。\n"
                          u"前のファイルはそのまま残っています。\n"_s);
        }
    }
    QVERIFY(saved > 0);
    QVERIFY2(lastIsOneSaved, "the drill is not the whole drill of a save that said it wrote it");
    QCOMPARE(TempWorkDir::entries(u"class"_s), left);
}

void TestCliPosix::eachReasonIsTrue_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("files"); // all the names there afterwards
    const QString usage = u"使い方は tkmmaker-cli --help で表示されます。\n"_s;
    QTest::newRow("--pdf /dev/stdout, before the drill")
        << int(None) << QStringList{u"--pdf"_s, u"/dev/stdout"_s, u"d"_s, u"3"_s, u"9"_s} << 2
        << QString()
        << u"tkmmaker-cli: PDF「/dev/stdout」は普通のファイルではないため、置き換えません。\n"_s +
               usage
        << QStringList();
    QTest::newRow("--pdf d.tkm/., before the drill")
        << int(None) << QStringList{u"--pdf"_s, u"d.tkm/."_s, u"d"_s, u"3"_s, u"9"_s} << 2
        << QString()
        << u"tkmmaker-cli: PDF「d.tkm/.」はフォルダの名前です。ファイルの名前を指定してください。\n"_s +
               usage
        << QStringList();
    QTest::newRow("--from a link loop")
        << int(LinkLoop) << QStringList{u"--pdf"_s, u"s.pdf"_s, u"--from"_s, u"loop"_s} << 1
        << QString()
        << u"loop を読めませんでした。\n「loop」のリンクが多すぎるか、循環しています。\n"
           u"ファイルは作成していません。\n"_s
        << QStringList{u"loop"_s};
    QTest::newRow("a 300 MB old file to write over, unread")
        << int(HugeOldFile) << QStringList{u"big"_s, u"3"_s, u"9"_s} << 1 << QString()
        << u"big.tkm (3題)を作成できませんでした。\n"
           u"前のファイルが大きすぎるため、上書きできません。\n"
           u"前のファイルはそのまま残っています。\n"_s
        << QStringList{u"big.tkm"_s, u"other.tkm"_s};
    QTest::newRow("standard output on a full disk")
        << int(FullOutput) << QStringList{u"d"_s, u"3"_s, u"9"_s} << 1 << QString()
        << u"tkmmaker-cli: 結果を書き出せませんでした（出力先の空きが足りないか、装置のエラーです）。\n"_s
        << QStringList{u"d.tkm"_s};
}

void TestCliPosix::eachReasonIsTrue()
{
    QFETCH(int, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, files);
    std::function<void()> inChild;
    if (setup == LinkLoop)
        QVERIFY(::symlink("loop", "loop") == 0);
    if (setup == HugeOldFile) {
        // Sparse: 300 MB that take no room.
        QFile big(u"big.tkm"_s);
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(300) << 20));
        big.close();
        QVERIFY(::link("big.tkm", "other.tkm") == 0);
    }
    if (setup == FullOutput) {
        if (!QFile::exists(u"/dev/full"_s))
            QSKIP("no /dev/full here");
        inChild = [] {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full >= 0)
                ::dup2(full, STDOUT_FILENO);
        };
    }
    const Result result = run(cli, arguments, inChild);
    QVERIFY(result.exited);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, err);
    QCOMPARE(TempWorkDir::entries(), files);
    if (setup == HugeOldFile)
        QCOMPARE(QFileInfo(u"big.tkm"_s).size(), qint64(300) << 20);
    if (setup == FullOutput)
        QVERIFY(TempWorkDir::read(u"d.tkm"_s).startsWith("&\r\n"));
}

void TestCliPosix::anInterruptedSaveInPlaceSaysWhatItDid()
{
    // SIGTERM as the old drill is written over (strace sends it as the file
    // is cut to its new length): the save goes on to its end, says so, and
    // the program then ends as SIGTERM ends it.
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (const char *why = whyStraceCannotTrace(strace))
        QSKIP(why);
    QVERIFY(TempWorkDir::write(u"d.tkm"_s, oldDrill));
    QVERIFY(::link("d.tkm", "other.tkm") == 0);
    QProcess process;
    process.start(strace,
                  {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                   u"inject=ftruncate:signal=SIGTERM:when=1"_s, cli, u"d"_s, u"5"_s, u"9"_s});
    QVERIFY(process.waitForFinished(60000));
    // strace ends itself by the signal that ended the command.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             u"「d.tkm」を書き終えてから、中断しました。\n"_s);
    const QByteArray drill = TempWorkDir::read(u"d.tkm"_s);
    QCOMPARE(drill.count("\r\n"), 20 + 5 * 8);
    QCOMPARE(TempWorkDir::read(u"other.tkm"_s), drill);
    QCOMPARE(TempWorkDir::entries(), QStringList({u"d.tkm"_s, u"other.tkm"_s}));
}

void TestCliPosix::aKilledSaveInPlaceLeavesAWholeBackupOrNone()
{
    // SIGKILL, sent by strace, at the first write (the copy of the old
    // bytes) and at the second (the new drill over the old one): the backup
    // is named only once it is whole.
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (const char *why = whyStraceCannotTrace(strace))
        QSKIP(why);
    for (int write : {1, 2}) {
        QVERIFY(TempWorkDir::write(u"d.tkm"_s, oldDrill));
        QVERIFY(::link("d.tkm", "other.tkm") == 0);
        const Result result = run(strace, {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                                           u"inject=write:signal=SIGKILL:when=%1"_s.arg(write), cli,
                                           u"d"_s, u"5"_s, u"9"_s});
        QVERIFY(!result.exited || result.exitCode != 0);
        QCOMPARE(TempWorkDir::read(u"d.tkm"_s), oldDrill);
        if (write == 1) {
            QCOMPARE(TempWorkDir::entries(), QStringList({u"d.tkm"_s, u"other.tkm"_s}));
        } else {
            QCOMPARE(TempWorkDir::entries(),
                     QStringList({u"d.tkm"_s, u"d.tkm~"_s, u"other.tkm"_s}));
            QCOMPARE(TempWorkDir::read(u"d.tkm~"_s), oldDrill);
        }
        for (const QString &name : TempWorkDir::entries())
            QVERIFY(QFile::remove(name));
    }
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

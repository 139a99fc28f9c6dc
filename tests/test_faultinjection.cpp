// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file system refusing a drill file in every way we can provoke: the run
// reports it, loses nothing, leaves no temporary file and works again next time.

#include "generationrun.h"
#include "randomsource.h"

#include "drillfilecheck.h"
#include "fakewindow.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every file below the working directory with its size and a hash of its
// bytes, and every folder: what must be the same after a failed run.
std::map<QString, QString> snapshot()
{
    std::map<QString, QString> files;
    QDirIterator it(u"."_s, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir()) {
            files[path] = u"folder"_s;
            continue;
        }
        const QByteArray bytes = TempWorkDir::read(path);
        files[path] =
            QString::number(bytes.size()) + u" bytes, sha1 "_s +
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    return files;
}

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
    void expectTheNextRunWorks(GenerationRun &run, FakeWindow &window)
    {
        window.name = u"next"_s;
        window.number = u"3"_s;
        EXPECT_EQ(run.run(), RunOutcome::Created);
        const DrillFileCheck check = DrillFileCheck::readFile(u"next.tkm"_s);
        EXPECT_EQ(check.error, QString());
        EXPECT_EQ(check.problems.size(), 3);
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
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        const auto before = snapshot();
        FakeWindow window(c.name, u"20"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(window, source);

        EXPECT_EQ(run.run(), RunOutcome::NotWritten);
        EXPECT_EQ(window.statusTexts(),
                  QStringList({c.name + u".tkm (20題)を作成できませんでした。"_s, c.reason}));
        EXPECT_EQ(window.beeps, 1);
        EXPECT_EQ(snapshot(), before);

        expectTheNextRunWorks(run, window);
        QFile::remove(u"next.tkm"_s);
    }
}

TEST_F(FaultInjectionTest, AReadOnlyFolderKeepsItsOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(QDir().mkdir(u"locked"_s));
    ASSERT_TRUE(TempWorkDir::write(u"locked/drill1.tkm"_s, oldDrill));
    ASSERT_TRUE(QFile::setPermissions(u"locked"_s, QFile::ReadOwner | QFile::ExeOwner));
    const auto before = snapshot();

    FakeWindow window(u"locked/drill1"_s, u"20"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(window, source);
    EXPECT_EQ(run.run(), RunOutcome::NotWritten);
    EXPECT_EQ(window.statusTexts(),
              QStringList({u"locked/drill1.tkm (20題)を作成できませんでした。"_s,
                           u"この場所に書き込む権限がありません。"_s,
                           u"前のファイルはそのまま残っています。"_s}));
    EXPECT_EQ(snapshot(), before);
    QFile::setPermissions(u"locked"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    expectTheNextRunWorks(run, window);
}

TEST_F(FaultInjectionTest, AWriteThatFailsMidwayKeepsTheOldFile)
{
    // A child process with a file size limit far below the file: the write
    // stops partway.  SIGXFSZ is ignored so that the write fails with EFBIG
    // instead of killing the process.  ":drill1" is a name that Qt could
    // take for a built-in resource (found by fuzzing).
    for (const QString &name : {u"drill1"_s, u":drill1"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(TempWorkDir::write(u"./"_s + name + u".tkm"_s, oldDrill));
        const auto before = snapshot();
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16 * 1024, 16 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            FakeWindow window(name, u"32767"_s, u"9"_s);
            RandomSource source;
            GenerationRun run(window, source);
            const bool notWritten = run.run() == RunOutcome::NotWritten;
            const QByteArray report = (notWritten ? "NotWritten\n" : "other\n") +
                                      window.statusTexts().join(u'\n').toUtf8();
            [[maybe_unused]] const auto sent = write(channel[1], report.data(), report.size());
            _exit(0);
        }
        close(channel[1]);
        QByteArray report;
        char buffer[512];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, n);
        close(channel[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));

        EXPECT_EQ(QString::fromUtf8(report).split(u'\n'),
                  QStringList({u"NotWritten"_s, name + u".tkm (32767題)を作成できませんでした。"_s,
                               u"ファイルが大きすぎます。"_s,
                               u"前のファイルはそのまま残っています。"_s}));
        EXPECT_EQ(snapshot(), before);

        FakeWindow window(name, u"32767"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(window, source);
        EXPECT_EQ(run.run(), RunOutcome::Created);
        EXPECT_EQ(DrillFileCheck::readFile(u"./"_s + name + u".tkm"_s).problems.size(), 32767);
    }
}

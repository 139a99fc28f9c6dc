// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the command line loads its worksheet module from on Windows: the
// program's own folder alone, also past MAX_PATH; never the current folder
// or PATH, where anyone may have put a file of that name.

#include "windowspath.h"

#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

struct CommandRun
{
    int exitCode = -1;
    QString err;
};

// The command copied to `folder`, run in the working folder with `path` at
// the front of PATH.
CommandRun runCopy(const QString &folder, const QStringList &arguments, const QString &path)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, path + u';' + environment.value(u"PATH"_s));
    environment.insert(u"QT_QPA_FONTDIR"_s, QStringLiteral(TKM_TEST_FONT_DIR));
    process.setProcessEnvironment(environment);
    process.start(folder + u"\\tkmmaker-cli.exe"_s, arguments);
    if (!process.waitForFinished(60000))
        return {-1, process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

bool copy(const QString &from, const QString &to)
{
    return CopyFileW(WindowsPath::wide(WindowsPath::native(from)),
                     WindowsPath::wide(WindowsPath::native(to)), TRUE);
}

} // namespace

TEST(WorksheetModule, OnlyTheOneBesideTheProgramIsLoaded)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    const QString module = QStringLiteral(TKM_WORKSHEET_MODULE);
    // A module where the loader's usual search would find it: in the
    // current folder and in a folder on PATH.
    ASSERT_TRUE(QDir().mkpath(u"planted"_s));
    ASSERT_TRUE(copy(module, here + u"\\tkmmaker-worksheet.dll"_s));
    ASSERT_TRUE(copy(module, here + u"\\planted\\tkmmaker-worksheet.dll"_s));

    // Windows starts no program whose name is past MAX_PATH, but one whose
    // module's name, longer by six letters, is.
    const qsizetype programName = QStringLiteral("\\tkmmaker-cli.exe").size();
    const qsizetype length = MAX_PATH - 2 - programName;
    QString deep = here + u"\\deep"_s;
    while (length - deep.size() > 41)
        deep += u'\\' + QString(40, u'x');
    deep += u'\\' + QString(length - deep.size() - 1, u'y');
    for (const QString &program : QStringList{here + u"\\program"_s, deep}) {
        SCOPED_TRACE(program.toStdString());
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(copy(QStringLiteral(TKM_CLI_PATH), program + u"\\tkmmaker-cli.exe"_s));
        ASSERT_LT(program.size() + programName, MAX_PATH);
        const QStringList arguments = {u"--pdf"_s, u"d.pdf"_s, u"d"_s, u"5"_s, u"9"_s};

        const CommandRun missing = runCopy(program, arguments, here + u"\\planted"_s);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(
            missing.err.contains(u"PDF を作るための部品 tkmmaker-worksheet が見つかりません。"_s))
            << missing.err.toStdString();
        EXPECT_FALSE(QFile::exists(u"d.pdf"_s));
        EXPECT_FALSE(QFile::exists(u"d.tkm"_s));

        ASSERT_TRUE(copy(module, program + u"\\tkmmaker-worksheet.dll"_s));
        // With the DLL that it imports beside it, as installed.
        ASSERT_TRUE(copy(QStringLiteral(TKM_QRENCODE_DLL), program + u"\\libqrencode.dll"_s));
        if (program == deep) {
            ASSERT_GT(program.size() + programName + 6, MAX_PATH);
        }
        const CommandRun beside = runCopy(program, arguments, here + u"\\planted"_s);
        EXPECT_EQ(beside.exitCode, 0) << beside.err.toStdString();
        EXPECT_TRUE(TempWorkDir::read(u"d.pdf"_s).startsWith("%PDF-"));
        QFile::remove(u"d.pdf"_s);
        QFile::remove(u"d.tkm"_s);
    }
}

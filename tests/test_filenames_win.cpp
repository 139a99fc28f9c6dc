// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that Windows refuses: the characters that no Windows file name may
// hold (":" would name a stream inside another file, which the drill program
// could never open), and the names of its devices.  test_filenames_posix.cpp
// has the names that POSIX systems take.

#include "generationrun.h"
#include "randomsource.h"

#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

TEST(FileNames, NamesThatWindowsRefusesAreReportedAndTouchNothing)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"a.tkm"_s, "the teacher's drill"));
    const auto before = FolderState::snapshot();
    const QString badCharacters = u"ファイル名に使えない文字があります。"_s;
    auto device = [](const QString &name) -> QString {
        return u"「"_s + name +
               u".tkm」は Windows が装置に使う名前のため、ファイル名にできません。"_s;
    };
    // clang-format off
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {u":x"_s, badCharacters}, {u"a:b"_s, badCharacters}, {u"a?b"_s, badCharacters},
        {u"a*b"_s, badCharacters}, {u"a<b"_s, badCharacters}, {u"a>b"_s, badCharacters},
        {u"a|b"_s, badCharacters}, {u"a\"b"_s, badCharacters},
        {u"CON"_s, device(u"CON"_s)}, {u"nul"_s, device(u"nul"_s)}, {u"com1"_s, device(u"com1"_s)},
        // Windows takes the superscripts for the digits, and 0 for a port too.
        {u"COM0"_s, device(u"COM0"_s)}, {u"LPT0"_s, device(u"LPT0"_s)},
        {u"COM¹"_s, device(u"COM¹"_s)}, {u"COM²"_s, device(u"COM²"_s)}, {u"com³"_s, device(u"com³"_s)},
        {u"LPT¹"_s, device(u"LPT¹"_s)}, {u"LPT²"_s, device(u"LPT²"_s)}, {u"lpt³"_s, device(u"lpt³"_s)},
        {u"COM¹.drill"_s, device(u"COM¹.drill"_s)}, {u"lpt0.a.b"_s, device(u"lpt0.a.b"_s)},
        // The console's own names, which the system refuses with an error of its own.
        {u"CONIN$"_s, device(u"CONIN$"_s)}, {u"conout$"_s, device(u"conout$"_s)},
        {u"sub/CONOUT$.x"_s, u"「CONOUT$.x.tkm」は Windows が装置に使う名前のため、ファイル名にできません。"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        RunInput window(c.name, u"2"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(source);
        const RunResult result = run.run(window);
        EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
        EXPECT_EQ(result.texts(),
                  QStringList({c.name + u".tkm (2題)を作成できませんでした。"_s, c.reason}));
        EXPECT_EQ(FolderState::snapshot(), before);
    }
    // Names that only look like them are files like any other.
    for (const QString &name : {u"COM10"_s, u"COM"_s, u"CONIN"_s, u"LPT⁴"_s, u"console"_s}) {
        SCOPED_TRACE(name.toStdString());
        RunInput window(name, u"2"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(source);
        EXPECT_EQ(run.run(window).outcome, RunOutcome::Created);
        EXPECT_TRUE(QFile::exists(name + u".tkm"_s));
    }
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that Windows refuses: the characters that no Windows file name may
// hold (":" would name a stream inside another file, which the drill program
// could never open), and the names of its devices.  test_filenames_posix.cpp
// has the names that POSIX systems take.

#include "generationrun.h"
#include "randomsource.h"

#include "fakewindow.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileNames, NamesThatWindowsRefusesAreReportedAndTouchNothing)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"a.tkm"_s, "the teacher's drill"));
    const auto before = FolderState::snapshot();
    for (const QString &name : {u":x"_s, u"a:b"_s, u"a?b"_s, u"a*b"_s, u"a<b"_s, u"a>b"_s, u"a|b"_s,
                                u"a\"b"_s, u"CON"_s, u"nul"_s, u"com1"_s}) {
        SCOPED_TRACE(name.toStdString());
        FakeWindow window(name, u"2"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(window, source);
        EXPECT_EQ(run.run().outcome, RunOutcome::NotWritten);
        EXPECT_EQ(window.statusTexts(), QStringList({name + u".tkm (2題)を作成できませんでした。"_s,
                                                     u"ファイル名に使えない文字があります。"_s}));
        EXPECT_EQ(FolderState::snapshot(), before);
    }
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The refusal that Windows makes its own way: an old drill marked read-only
// (test_faultinjection_posix.cpp has POSIX's permissions; a folder that may
// not be written needs an access control list, which Wine does not keep).

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "fakewindow.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

bool setReadOnly(const QString &fileName, bool readOnly)
{
    const auto *path = reinterpret_cast<const wchar_t *>(fileName.utf16());
    return SetFileAttributesW(path, readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

} // namespace

TEST(WindowsFaults, AReadOnlyFileIsKept)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    ASSERT_TRUE(setReadOnly(u"drill1.tkm"_s, true));
    const auto before = FolderState::snapshot();

    FakeWindow window(u"drill1"_s, u"20"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(window, source);
    const RunResult result = run.run();
    EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
    EXPECT_TRUE(result.oldFileKept);
    EXPECT_EQ(window.statusTexts(),
              QStringList({u"drill1.tkm (20題)を作成できませんでした。"_s,
                           u"同じ名前のファイルが書き込み禁止になっています。"_s,
                           u"前のファイルはそのまま残っています。"_s}));
    EXPECT_EQ(FolderState::snapshot(), before);

    // Writable again, the same run object replaces it.
    ASSERT_TRUE(setReadOnly(u"drill1.tkm"_s, false));
    ASSERT_TRUE(run.run().created());
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"drill1.tkm"_s)).size(), 20);
}

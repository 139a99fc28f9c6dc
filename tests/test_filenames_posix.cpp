// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that a POSIX file system takes as they are, though Qt or Windows
// would read them otherwise (test_filenames_win.cpp has Windows' refusals).

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileNames, ANameBeginningWithAColonIsAnOrdinaryFile)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    // Qt takes ":x" for one of its built-in resources; the drill is a file.
    RunInput window(u":x"_s, u"2"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    ASSERT_TRUE(run.run(window).created());
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"./:x.tkm"_s)).size(), 2);
    EXPECT_EQ(TempWorkDir::entries(), QStringList{u":x.tkm"_s});
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window left open all day: thousands of runs on one generation run object,
// over a few file names, some of them failing.  Every file is right after its
// run and no file or other system handle is left behind.

#include "generationrun.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "openhandles.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LongDay, ThousandsOfRunsLeakNothingAndEveryFileIsRight)
{
    TempWorkDir workDir;
    ASSERT_TRUE(workDir.isValid());
    RunInput window;
    RandomSource source;
    GenerationRun run(source);

    // One run first, so that what is opened once for the whole program
    // (the converter's tables) is not counted as a leak; and the count is
    // taken after the first hundred runs, as the system too may open a
    // handle of its own early on (Wine does, on the third run).  A
    // leak grows with the runs: 2900 more would show it.
    window.name = u"warm-up"_s;
    run.run(window);
    int handlesBefore = 0;

    constexpr int runs = 3000;
    int created = 0;
    for (int i = 0; i < runs; ++i) {
        if (i == 100) {
            handlesBefore = openHandleCount();
            ASSERT_GT(handlesBefore, 0);
        }
        const int problems = i % 37;
        const bool failing = i % 10 == 9; // a folder that does not exist
        window.name = failing ? u"absent/drill"_s : u"drill"_s + QString::number(i % 7);
        window.number = QString::number(problems);
        window.nanido = QString::number(1 + i % 50);

        const RunOutcome outcome = run.run(window).outcome;
        if (failing) {
            ASSERT_EQ(outcome, RunOutcome::NotWritten) << "run " << i;
            continue;
        }
        ASSERT_EQ(outcome, RunOutcome::Created) << "run " << i;
        const QList<DrillProblem> readBack =
            drillProblems(DrillFileReader::readFile(window.name + u".tkm"_s));
        ASSERT_EQ(readBack.size(), problems) << "run " << i;
        for (const DrillProblem &problem : readBack)
            ASSERT_LE(std::max(std::abs(problem.term1), std::abs(problem.term2)), 1 + i % 50);
        ++created;
    }

    EXPECT_EQ(created, runs - runs / 10);
    EXPECT_EQ(openHandleCount(), handlesBefore);
    QStringList expected = {u"warm-up.tkm"_s};
    for (int k = 0; k < 7; ++k)
        expected << u"drill"_s + QString::number(k) + u".tkm"_s;
    expected.sort();
    EXPECT_EQ(TempWorkDir::entries(), expected);
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmarks' floor writes what the program writes: plain_drill and
// tkmmaker-cli, given the same seed, leave the same bytes on the disk.  Were
// they to drift apart, the ratios of bench_cli and bench_generation would
// compare different work.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

struct Case
{
    const char *seed;
    const char *count;
    const char *difficulty;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << "seed " << c.seed << ", " << c.count << " problems, difficulty " << c.difficulty;
}

QByteArray runIn(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    QFile file(folder + QStringLiteral("/drill.tkm"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

class PlainDrillFile : public testing::TestWithParam<Case>
{
};

TEST_P(PlainDrillFile, IsTheProgramsFile)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cli")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plain")));

    const QString seed = QString::fromLatin1(c.seed);
    const QString count = QString::fromLatin1(c.count);
    const QString difficulty = QString::fromLatin1(c.difficulty);
    const QByteArray cli =
        runIn(dir.filePath(QStringLiteral("cli")), QStringLiteral(TKM_CLI_PATH),
              {QStringLiteral("--seed"), seed, QStringLiteral("drill"), count, difficulty});
    const QByteArray plain =
        runIn(dir.filePath(QStringLiteral("plain")), QStringLiteral(TKM_PLAIN_DRILL_PATH),
              {seed, QStringLiteral("drill"), count, difficulty});

    ASSERT_GE(cli.size(), 595) << cli.toStdString();
    EXPECT_TRUE(cli == plain)
        << "tkmmaker-cli wrote " << cli.size() << " bytes, plain_drill " << plain.size()
        << "; first difference at byte "
        << std::mismatch(cli.begin(), cli.end(), plain.begin(), plain.end()).first - cli.begin();
}

// The header alone; the benchmarks' two sizes; records across many chunks;
// terms of five digits and sums beyond 16 bits; a negative difficulty, whose
// terms include 0 and whose sizes can be negative.
INSTANTIATE_TEST_SUITE_P(Seeds, PlainDrillFile,
                         testing::Values(Case{"1", "0", "9"}, Case{"42", "100", "9"},
                                         Case{"42", "32767", "9"}, Case{"7", "2000", "32767"},
                                         Case{"3", "500", "-32768"}, Case{"5", "300", "-5"}));

} // namespace

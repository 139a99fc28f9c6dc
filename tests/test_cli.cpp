// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli as a script uses it: the files it writes, what it refuses, its
// exit status and its messages.

#include "pinnedbytes.h"
#include "tempworkdir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

Result cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TKM_CLI_PATH), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The (term1, term2) pairs of a drill file's question lines.
QList<QByteArray> questions(const QByteArray &drill)
{
    QList<QByteArray> found;
    const QList<QByteArray> lines = drill.split('\n');
    for (qsizetype at = 21; at < lines.size(); at += 8)
        found << lines[at];
    return found;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_workDir = std::make_unique<TempWorkDir>(); }
    void cleanup() { m_workDir.reset(); }

    void writesWhatTheWindowWrites();
    void aSeedMakesTheSameDrillAgain();
    void aFixedSeedGivesTheGoldenFile();
    void distinctNeverRepeatsAPair();
    void distinctRefusesMoreThanThePool();
    void failuresSayWhyAndExitNonZero_data();
    void failuresSayWhyAndExitNonZero();
    void help();

private:
    std::unique_ptr<TempWorkDir> m_workDir;
};

void TestCli::writesWhatTheWindowWrites()
{
    const Result result = cli({u"drill1"_s, u"２０"_s, u"9"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"drill1.tkm (20題)を作成しました。\n"_s);
    QCOMPARE(result.err, QString());
    QCOMPARE(TempWorkDir::read(u"drill1.tkm"_s).count("\r\n"), 180);

    QCOMPARE(cli({u"a.tkm"_s, u"abc"_s, u""_s}).exitCode, 0);
    QCOMPARE(TempWorkDir::read(u"a.tkm.tkm"_s).size(), 595);

    // After the name, a negative number is a number, not an option.
    const Result negative = cli({u"--seed"_s, u"1"_s, u"negative"_s, u"-3"_s, u"-4"_s});
    QCOMPARE(negative.exitCode, 0);
    QCOMPARE(negative.out, u"negative.tkm (-3題)を作成しました。\n"_s);
}

void TestCli::aSeedMakesTheSameDrillAgain()
{
    QCOMPARE(cli({u"--seed"_s, u"7"_s, u"first"_s, u"50"_s, u"99"_s}).exitCode, 0);
    QCOMPARE(cli({u"--seed"_s, u"7"_s, u"second"_s, u"50"_s, u"99"_s}).exitCode, 0);
    QCOMPARE(cli({u"--seed=8"_s, u"third"_s, u"50"_s, u"99"_s}).exitCode, 0);
    const QByteArray first = TempWorkDir::read(u"first.tkm"_s);
    QCOMPARE(first.count("\r\n"), 20 + 8 * 50);
    QCOMPARE(TempWorkDir::read(u"second.tkm"_s), first);
    QVERIFY(TempWorkDir::read(u"third.tkm"_s) != first);
}

void TestCli::aFixedSeedGivesTheGoldenFile()
{
    QCOMPARE(cli({u"--seed"_s, u"42"_s, u"golden"_s, u"5"_s, u"9"_s}).exitCode, 0);
    const QByteArray golden =
        TempWorkDir::read(QStringLiteral(TKM_TEST_DATA "/seed42-count5-difficulty9.tkm"));
    QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), golden);

    // The golden file itself, read here without the program's own reader:
    // the pinned header, then records whose answers are the sums of their
    // terms and whose praise words belong to the rows their KRC lines name.
    QVERIFY(golden.startsWith(PinnedBytes::headerBlock()));
    const QList<QByteArray> lines = golden.mid(595).split('\n');
    QCOMPARE(lines.size(), 5 * 8 + 1);
    QCOMPARE(lines.last(), QByteArray());
    static const QRegularExpression question(uR"(^\(([+-]\d+)\)\+\(([+-]\d+)\) = \r$)"_s);
    static const QRegularExpression krc(uR"(^KRC yatta(\d\d) 0 240\r$)"_s);
    QList<QByteArray> questions;
    for (int at = 0; at < 40; at += 8) {
        const auto terms = question.match(QString::fromLatin1(lines[at + 1]));
        QVERIFY2(terms.hasMatch(), lines[at + 1].constData());
        QCOMPARE(lines[at].chopped(1).toInt(),
                 terms.captured(1).toInt() + terms.captured(2).toInt());
        const auto picture = krc.match(QString::fromLatin1(lines[at + 5]));
        QVERIFY2(picture.hasMatch(), lines[at + 5].constData());
        const int row = picture.captured(1).toInt() - 10;
        QVERIFY(row >= 1 && row <= 20);
        QCOMPARE(lines[at + 4].chopped(1).toHex(' '),
                 QByteArray::fromHex(PinnedBytes::praiseWords[row - 1]).toHex(' '));
        QCOMPARE(lines[at + 2], "cls\r");
        QCOMPARE(lines[at + 3], "@mess\r");
        QCOMPARE(lines[at + 6], "@/\r");
        QCOMPARE(lines[at + 7], "/\r");
        questions << lines[at + 1];
    }
    QCOMPARE(questions, QList<QByteArray>({"(+7)+(+2) = \r", "(-4)+(+7) = \r", "(-1)+(-2) = \r",
                                           "(+5)+(-7) = \r", "(-7)+(+1) = \r"}));
}

void TestCli::distinctNeverRepeatsAPair()
{
    // Difficulty 1 allows four pairs; four fill the pool exactly.
    QCOMPARE(cli({u"--distinct"_s, u"ones"_s, u"4"_s, u"1"_s}).exitCode, 0);
    QList<QByteArray> four = questions(TempWorkDir::read(u"ones.tkm"_s));
    std::sort(four.begin(), four.end());
    QCOMPARE(four, QList<QByteArray>(
                       {"(+1)+(+1) = \r", "(+1)+(-1) = \r", "(-1)+(+1) = \r", "(-1)+(-1) = \r"}));

    QCOMPARE(cli({u"--distinct"_s, u"--seed"_s, u"3"_s, u"many"_s, u"1500"_s, u"20"_s}).exitCode,
             0);
    const QList<QByteArray> many = questions(TempWorkDir::read(u"many.tkm"_s));
    QCOMPARE(many.size(), 1500);
    QCOMPARE(QSet<QByteArray>(many.begin(), many.end()).size(), 1500);
}

void TestCli::distinctRefusesMoreThanThePool()
{
    const Result result = cli({u"--distinct"_s, u"ones"_s, u"5"_s, u"1"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, u"難易度 1 で作れる違う問題は 4 題までです。\n"
                         u"問題数を 4 以下にしてください。\n"
                         u"ファイルは作成していません。\n"_s);
    QVERIFY(!QFile::exists(u"ones.tkm"_s));
}

void TestCli::failuresSayWhyAndExitNonZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("missing folder") << QStringList{u"nowhere/drill"_s, u"5"_s, u"9"_s} << 1
                                    << u"nowhere/drill.tkm (5題)を作成できませんでした。"_s;
    QTest::newRow("count too large")
        << QStringList{u"drill"_s, u"40000"_s, u"9"_s} << 1 << u"問題数が大きすぎます。"_s;
    QTest::newRow("difficulty too small")
        << QStringList{u"drill"_s, u"5"_s, u"-99999"_s} << 1 << u"難易度が小さすぎます。"_s;
    QTest::newRow("two texts")
        << QStringList{u"drill"_s, u"5"_s} << 2
        << u"tkmmaker-cli: ファイル名、問題数、難易度の 3 つを指定してください。"_s;
    QTest::newRow("bad seed")
        << QStringList{u"--seed"_s, u"x"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --seed には 0 から 18446744073709551615 までの整数を指定してください。"_s;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
                                    << u"tkmmaker-cli: 「bogus」というオプションはありません。"_s;
}

void TestCli::failuresSayWhyAndExitNonZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const Result result = cli(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err.split(u'\n').value(0), firstLine);
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

void TestCli::help()
{
    const Result result = cli({u"--help"_s});
    QCOMPARE(result.exitCode, 0);
    for (const QString &word : {u"--seed <N>"_s, u"--distinct"_s, u"NAME"_s, u"COUNT"_s,
                                u"DIFFICULTY"_s, u"終了コード"_s})
        QVERIFY2(result.out.contains(word), qPrintable(word));
    const Result all = cli({u"--help-all"_s});
    QCOMPARE(all.exitCode, 0);
    QVERIFY(all.out.contains(u"--distinct"_s));
    const Result version = cli({u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith(u"tkmmaker-cli "_s));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"

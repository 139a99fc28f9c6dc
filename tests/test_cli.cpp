// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli as a script uses it: the files it writes, what it refuses, its
// exit status and its messages, read as the platform writes them to a pipe
// or a file (UTF-8 with LF on Unix; the console's code page, 932 on Japanese
// Windows, with CR LF on Windows).

#include "drillbody.h"
#include "linewriter.h"
#include "memorysink.h"
#include "pdftools.h"
#include "pinnedbytes.h"
#include "problemstate.h"
#include "randomsource.h"
#include "remakecode.h"
#include "tempworkdir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// What one run of the command left behind, in two forms: out and err are decoded, with line ends
// as \n, for comparing messages, while outBytes and errBytes are as they came from the pipe, for
// the test of the encoding itself.
struct Result
{
    // -1 stands for a run without a normal end: one that did not start, ran past the time limit or
    // crashed. The tests expect 0, 1 or 2, so such a run fails their comparison.
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;
    QByteArray errBytes;
};

// The text of what the program wrote, with the platform's line ends as \n.
QString text(const QByteArray &bytes)
{
    // Decoded in the locale's encoding, then the console's line end becomes \n, so that one
    // expected string serves on every platform. Where the line end is \n already, the replacement
    // changes nothing.
    return QString::fromLocal8Bit(bytes).replace(QStringLiteral(TKM_CONSOLE_LINE_END), u"\n"_s);
}

// The command run with the arguments, and VAR=VALUE settings of its environment.
Result cli(const QStringList &arguments, const QStringList &environment = {})
{
    // No working directory is set, so the command starts in the test's current one: the
    // TempWorkDir that init() entered, or a folder that the test has moved to since.
    QProcess process;
    if (!environment.isEmpty()) {
        // The settings go on top of a copy of the whole environment. An environment made of them
        // alone would take away PATH and the rest of what the command may need to start.
        QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
        // The name ends at the first = and the rest is the value, so a value may hold = itself:
        // A=b=c sets A to b=c.
        for (const QString &setting : environment)
            changed.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process.setProcessEnvironment(changed);
    }
    process.start(QStringLiteral(TKM_CLI_PATH), arguments);
    // False after 30 seconds, and also when the command could not be started. The empty Result has
    // exit code -1 and no output, and the process object, leaving scope, kills a command that is
    // still running.
    if (!process.waitForFinished(30000))
        return {};
    Result result;
    // exitCode() means something after a normal exit alone, so a crash is turned into -1 rather
    // than into whatever number is there.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.outBytes = process.readAllStandardOutput();
    result.errBytes = process.readAllStandardError();
    result.out = text(result.outBytes);
    result.err = text(result.errBytes);
    return result;
}

// The (term1, term2) pairs of a drill file's question lines.
QList<QByteArray> questions(const QByteArray &drill)
{
    // Each question comes back as its whole line with the \r still on it, since the split is at
    // \n. The expected lists in the tests end in \r for that reason.
    QList<QByteArray> found;
    const QList<QByteArray> lines = drill.split('\n');
    // Lines count from 0: the header takes 0 to 19, the first answer is at 20 and its question at
    // 21, and each record is 8 lines long. Five problems give 61 pieces, the last one empty, and
    // the questions at 21, 29, 37, 45 and 53. A header alone splits into 21 pieces, so the loop
    // finds nothing.
    for (qsizetype at = 21; at < lines.size(); at += 8)
        found << lines[at];
    return found;
}

// The drill of seed 42, 5 problems and difficulty 9, which many tests compare with. It is read
// after init() has changed the current directory, so TKM_TEST_DATA has to be an absolute path.
const QString golden = QStringLiteral(TKM_TEST_DATA "/seed42-count5-difficulty9.tkm");

// poppler-utils, which reads a PDF back, runs on the build machine but not
// under Wine (where scripts/windows-check reads the command's PDF instead).
constexpr bool pdfToolsRun = TKM_PDF_TOOLS_RUN;

} // namespace

// The tests run the built command as a child process and look at its exit status, its messages and
// the files in the directory. Qt Test calls the private slots by itself: a slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once for each row, with
// init() before and cleanup() after. A row therefore starts in an empty directory, and no test
// depends on the files of another.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // The _data slots run before this, in the directory that the test program was started from.
    // They can build names and bytes, but files they wrote would not be in the test's directory.
    void init() { m_workDir = std::make_unique<TempWorkDir>(); }
    // The directory has to be given up here, not at the next init(): an assignment there would
    // build the new one first, and the old one's destructor would then move the current directory
    // away from it. Qt Test calls this after a failed or skipped test too.
    void cleanup() { m_workDir.reset(); }

    void writesWhatTheWindowWrites();
    void aSeedMakesTheSameDrillAgain();
    void aFixedSeedGivesTheGoldenFile();
    void distinctNeverRepeatsAPair();
    void distinctRefusesMoreThanThePool();
    void kindsAreMadeAndTheirCodesMakeThemAgain();
    void kindOptionsThatCannotBeMadeAreRefused_data();
    void kindOptionsThatCannotBeMadeAreRefused();
    void failuresSayWhyAndExitNonZero_data();
    void failuresSayWhyAndExitNonZero();
    void argumentForms_data();
    void argumentForms();
    void help();
    void messagesAreInThePlatformsEncoding();
    void pdfOfTheDrillItWrites();
    void pdfFromAnExistingDrillIsTheSameSheet();
    void aMalformedDrillIsRefusedAndNothingWritten_data();
    void aMalformedDrillIsRefusedAndNothingWritten();
    void aPdfThatCannotBeSavedSaysWhy_data();
    void aPdfThatCannotBeSavedSaysWhy();
    void problemsAndAnswersApartInOneRun();
    void aClassSetIsMadeAgainFromItsSeed();
    void aSetTooLargeForOnePdfIsRefusedBeforeAnythingIsWritten();
    void theCodeOnTheSheetMakesTheDrillAgain();
    void aPinnedSetAndTheCodeOnEachOfItsSheets();
    void aSheetIsOfItsOwnDrillWhileOthersRewriteTheFile();
    void aSetThatCannotBeMadeWholeWritesNothing();
    void twoFilesThatAreOneAreRefused_data();
    void twoFilesThatAreOneAreRefused();
    void theLayoutReachesThePdf();
    void aSheetTheFaceCannotDrawIsRefused();

private:
    // Owns the current test's directory. Its destructor first goes back to the earlier directory
    // and then removes this one with its files.
    std::unique_ptr<TempWorkDir> m_workDir;
};

void TestCli::writesWhatTheWindowWrites()
{
    // The count is typed in full-width digits, as a Japanese keyboard gives them. It is read as
    // 20, and the message writes it in ASCII digits.
    const Result result = cli({u"drill1"_s, u"２０"_s, u"9"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"drill1.tkm (20題)を作成しました。\n"_s);
    QCOMPARE(result.err, QString());
    // 20 header lines and 20 records of 8 lines: 20 + 160 = 180.
    QCOMPARE(TempWorkDir::read(u"drill1.tkm"_s).count("\r\n"), 180);

    // The number of a set's drills, read as the window's boxes read theirs.
    QCOMPARE(cli({u"--versions"_s, u"３"_s, u"set"_s, u"5"_s, u"9"_s}).exitCode, 0);
    // Both ends are looked at: the third drill is there and no fourth was made. The number in the
    // name has one digit here, as a set of 3 needs no more.
    QVERIFY(QFileInfo::exists(u"set-3.tkm"_s) && !QFileInfo::exists(u"set-4.tkm"_s));

    // No problems: the pinned header alone.
    QCOMPARE(cli({u"a.tkm"_s, u"abc"_s, u""_s}).exitCode, 0);
    // The suffix is added even to a name that ends in .tkm, hence a.tkm.tkm. A count without a
    // number in it makes no problems and is no error. The 595 bytes are the header's 555 bytes of
    // text and 20 line ends of 2 bytes.
    QCOMPARE(TempWorkDir::read(u"a.tkm.tkm"_s).size(), 595);
    QCOMPARE(TempWorkDir::read(u"a.tkm.tkm"_s), PinnedBytes::headerBlock());

    // After the name, a negative number is a number, not an option.
    const Result negative = cli({u"--seed"_s, u"1"_s, u"negative"_s, u"-3"_s, u"-4"_s});
    // Taken for options, -3 and -4 would have ended in a usage error. As numbers they make a drill
    // without failing, and the message repeats the count as it was given.
    QCOMPARE(negative.exitCode, 0);
    QCOMPARE(negative.out, u"negative.tkm (-3題)を作成しました。\n"_s);
}

void TestCli::aSeedMakesTheSameDrillAgain()
{
    QCOMPARE(cli({u"--seed"_s, u"7"_s, u"first"_s, u"50"_s, u"99"_s}).exitCode, 0);
    QCOMPARE(cli({u"--seed"_s, u"7"_s, u"second"_s, u"50"_s, u"99"_s}).exitCode, 0);
    // A third drill from another seed, to show that the seed decides the drill and that the first
    // two are not alike for some other reason. It also uses the other way of writing the option,
    // with =.
    QCOMPARE(cli({u"--seed=8"_s, u"third"_s, u"50"_s, u"99"_s}).exitCode, 0);
    const QByteArray first = TempWorkDir::read(u"first.tkm"_s);
    // 20 + 8 × 50 = 420 lines. This comes before the comparison because a file that is missing
    // reads as empty, and two empty files would be equal.
    QCOMPARE(first.count("\r\n"), 20 + 8 * 50);
    QCOMPARE(TempWorkDir::read(u"second.tkm"_s), first);
    QVERIFY(TempWorkDir::read(u"third.tkm"_s) != first);
}

void TestCli::aFixedSeedGivesTheGoldenFile()
{
    QCOMPARE(cli({u"--seed"_s, u"42"_s, u"golden"_s, u"5"_s, u"9"_s}).exitCode, 0);
    // This local name hides the file-wide golden, which is a path; here it is the file's bytes.
    const QByteArray golden =
        TempWorkDir::read(QStringLiteral(TKM_TEST_DATA "/seed42-count5-difficulty9.tkm"));
    QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), golden);

    // The golden file itself, read here without the program's own reader:
    // the pinned header, then records whose answers are the sums of their
    // terms and whose praise words belong to the rows their KRC lines name.
    QVERIFY(golden.startsWith(PinnedBytes::headerBlock()));
    // What follows the 595 bytes of the header, so index 0 is the first record's answer line. The
    // lines keep their \r.
    const QList<QByteArray> lines = golden.mid(595).split('\n');
    // Five records of 8 lines, and one empty piece after the last CR LF. The empty piece shows
    // that the file ends with a complete line end and nothing after it.
    QCOMPARE(lines.size(), 5 * 8 + 1);
    QCOMPARE(lines.last(), QByteArray());
    // Both terms carry a sign, a positive one too, and the space after = is part of the line. The
    // groups take in the signs, so toInt() reads +7 as 7 and -4 as -4.
    static const QRegularExpression question(uR"(^\(([+-]\d+)\)\+\(([+-]\d+)\) = \r$)"_s);
    static const QRegularExpression krc(uR"(^KRC yatta(\d\d) 0 240\r$)"_s);
    QList<QByteArray> questions;
    // One record at a time: the answer at 0, the question at 1, cls at 2, @mess at 3, the praise
    // words at 4, the KRC line at 5, and the closing @/ and / at 6 and 7.
    for (int at = 0; at < 40; at += 8) {
        const auto terms = question.match(QString::fromLatin1(lines[at + 1]));
        QVERIFY2(terms.hasMatch(), lines[at + 1].constData());
        // chopped(1) takes off the \r. In the first record the answer line is 9 and the terms are
        // +7 and +2, whose sum is 9.
        QCOMPARE(lines[at].chopped(1).toInt(),
                 terms.captured(1).toInt() + terms.captured(2).toInt());
        const auto picture = krc.match(QString::fromLatin1(lines[at + 5]));
        QVERIFY2(picture.hasMatch(), lines[at + 5].constData());
        // The picture's number is the row of the praise table plus 10: yatta11 is row 1, at index
        // 0 of praiseWords, and yatta30 is row 20, at index 19.
        const int row = picture.captured(1).toInt() - 10;
        // Checked before the row is used as an index. QVERIFY leaves the test when it fails, so a
        // wrong number in the file cannot read outside the table.
        QVERIFY(row >= 1 && row <= 20);
        // Compared as hex because the words are code page 932 bytes: a difference then shows in
        // the failure message as bytes that can be looked up in the pinned table.
        QCOMPARE(lines[at + 4].chopped(1).toHex(' '),
                 QByteArray::fromHex(PinnedBytes::praiseWords[row - 1]).toHex(' '));
        QCOMPARE(lines[at + 2], "cls\r");
        QCOMPARE(lines[at + 3], "@mess\r");
        QCOMPARE(lines[at + 6], "@/\r");
        QCOMPARE(lines[at + 7], "/\r");
        questions << lines[at + 1];
    }
    // The order counts as well as the questions. The checks above would accept any well-formed
    // drill, while this list holds the file to the one that seed 42 gives.
    QCOMPARE(questions, QList<QByteArray>({"(+7)+(+2) = \r", "(-4)+(+7) = \r", "(-1)+(-2) = \r",
                                           "(+5)+(-7) = \r", "(-7)+(+1) = \r"}));
}

void TestCli::distinctNeverRepeatsAPair()
{
    // Difficulty 1 allows four pairs; four fill the pool exactly.
    QCOMPARE(cli({u"--distinct"_s, u"ones"_s, u"4"_s, u"1"_s}).exitCode, 0);
    // The order in which the pool is used up depends on the seed, taken here from the clock, so
    // the questions are sorted first. In ASCII + comes before -, which gives the order of the
    // expected list.
    QList<QByteArray> four = questions(TempWorkDir::read(u"ones.tkm"_s));
    std::sort(four.begin(), four.end());
    QCOMPARE(four, QList<QByteArray>(
                       {"(+1)+(+1) = \r", "(+1)+(-1) = \r", "(-1)+(+1) = \r", "(-1)+(-1) = \r"}));

    QCOMPARE(cli({u"--distinct"_s, u"--seed"_s, u"3"_s, u"many"_s, u"1500"_s, u"20"_s}).exitCode,
             0);
    // The list is checked for 1500 questions and the set made from it for the same number, so no
    // question is lost and none is there twice.
    const QList<QByteArray> many = questions(TempWorkDir::read(u"many.tkm"_s));
    QCOMPARE(many.size(), 1500);
    QCOMPARE(QSet<QByteArray>(many.begin(), many.end()).size(), 1500);
}

void TestCli::distinctRefusesMoreThanThePool()
{
    // One more than the four pairs of difficulty 1. The arguments are well formed and the request
    // is what cannot be met, so the status is 1, not the 2 of a usage error.
    const Result result = cli({u"--distinct"_s, u"ones"_s, u"5"_s, u"1"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, u"難易度 1 で作れる違う問題は 4 題までです。\n"
                         u"問題数を 4 以下にしてください。\n"
                         u"ファイルは作成していません。\n"_s);
    QVERIFY(!QFile::exists(u"ones.tkm"_s));
}

void TestCli::kindsAreMadeAndTheirCodesMakeThemAgain()
{
    // The options by their Japanese names and their ASCII ones give the
    // drill that the core makes from the same seed, and the code of the
    // drill (as its sheet prints it) makes it again.
    const struct
    {
        // What goes on the command line, next to the same choice as the core's own options. A term
        // count of 0 stands in the rows that give no --terms. The rows use both the Japanese and
        // the ASCII names, and both --kind NAME and --kind=NAME.
        QStringList arguments;
        DrillOptions options;
        bool distinct;
    } cases[] = {
        {{u"--kind"_s, u"減法"_s, u"--signs"_s, u"異符号"_s},
         {DrillKind::Subtraction, 0, SignRule::DifferentOnly},
         false},
        {{u"--kind=plain"_s, u"--terms"_s, u"4"_s, u"--with-zero"_s},
         {DrillKind::AddSubPlain, 4, SignRule::Both, true},
         false},
        {{u"--kind"_s, u"四則"_s, u"--distinct"_s}, {DrillKind::Mixed}, true},
        {{u"--kind"_s, u"add"_s, u"--signs"_s, u"same"_s},
         {DrillKind::Addition, 0, SignRule::SameOnly},
         false},
    };
    for (const auto &c : cases) {
        // Each case writes kind.tkm and again.tkm over those of the case before, so the command
        // also has to replace a drill that is already there.
        QCOMPARE(cli(QStringList{u"--seed"_s, u"77"_s} + c.arguments +
                     QStringList{u"kind"_s, u"30"_s, u"9"_s})
                     .exitCode,
                 0);
        // The expected bytes are made in this process with the core's own functions and kept in
        // memory. Count, difficulty, seed and the no-repeat choice have to match the arguments
        // above: 30, 9, 77 and c.distinct.
        ProblemState state;
        state.difficulty = 9;
        RandomSource source(77);
        source.reseed();
        MemorySink sink;
        LineWriter writer;
        writer.start(sink);
        // The header goes first, as header and body are written one after the other through the
        // same writer. The bytes are compared after finish().
        DrillBody::writeHeader(c.options.kind, writer);
        DrillBody::write(c.options, state, source, writer, 30, c.distinct);
        writer.finish();
        const QByteArray made = TempWorkDir::read(u"kind.tkm"_s);
        QCOMPARE(made, sink.bytes);

        // The code holds the whole recipe: count, difficulty, no-repeat choice, seed, kind and the
        // kind's packed options. That is why the next command gives it with nothing but a file
        // name.
        const RemakeCode code{
            30, 9, c.distinct, 77, std::uint8_t(c.options.kind), c.options.packed()};
        const QString text = QString::fromStdString(code.text());
        QCOMPARE(cli({u"--code"_s, text, u"again"_s}).exitCode, 0);
        QCOMPARE(TempWorkDir::read(u"again.tkm"_s), made);
    }
}

void TestCli::kindOptionsThatCannotBeMadeAreRefused_data()
{
    // The rows fall into two groups by status. 2 is for arguments that do not fit together or are
    // not known; 1 is for a proper request whose numbers cannot be met, as in the last two rows.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("unknown kind")
        << QStringList{u"--kind"_s, u"割り算"_s, u"d"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --kind には 加法、減法、加減、加減かっこなし、乗法、除法、乗除、四則"
           u"（または add、sub、addsub、plain、mul、div、muldiv、mixed）のどれかを指定してください。"_s;
    QTest::newRow("terms of a kind of two")
        << QStringList{u"--kind"_s, u"div"_s, u"--terms"_s, u"3"_s, u"d"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --terms は加減と乗法だけに指定できます（ほかの種類の項の数は決まっています）。"_s;
    // Four is a number that --terms takes for 加減, so this row shows that the limit depends on the
    // kind: 3 or 4 there, 2 or 3 for 乗法.
    QTest::newRow("four factors")
        << QStringList{u"--kind"_s, u"乗法"_s, u"--terms"_s, u"4"_s, u"d"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --terms には、加減なら 3 か 4、乗法なら 2 か 3 を指定してください。"_s;
    QTest::newRow("signs of a product")
        << QStringList{u"--kind"_s, u"mul"_s, u"--signs"_s, u"same"_s, u"d"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --signs は加法と減法だけに指定できます。"_s;
    // No --kind is given here, and the wrong value of --signs is still reported for itself.
    QTest::newRow("unknown signs")
        << QStringList{u"--signs"_s, u"正"_s, u"d"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --signs には 両方、同符号、異符号（または "
           u"both、same、different）のどれかを"
           u"指定してください。"_s;
    // The code is complete, so the refusal is about the two options together. The kind is already
    // in the code, and a second one could contradict it.
    QTest::newRow("a kind with a code")
        << QStringList{u"--kind"_s, u"sub"_s, u"--code"_s, u"8000-0180-091A-03"_s, u"d"_s} << 2
        << u"tkmmaker-cli: --code と一緒に --kind、--terms、--signs、--with-zero は指定できません"
           u"（再作成コードが種類を含んでいます）。"_s;
    QTest::newRow("difficulty 0 of a kind")
        << QStringList{u"--kind"_s, u"除法"_s, u"d"_s, u"5"_s, u"0"_s} << 1
        << u"難易度が小さすぎます。"_s;
    // Difficulty 1 has four different divisions and nine are asked for. The limit is counted for
    // the kind chosen, not for addition alone.
    QTest::newRow("more different questions than there are")
        << QStringList{u"--kind"_s, u"div"_s, u"--distinct"_s, u"d"_s, u"9"_s, u"1"_s} << 1
        << u"難易度 1 で作れる違う問題は 4 題までです。"_s;
}

void TestCli::kindOptionsThatCannotBeMadeAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const Result result = cli(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // The first line names the reason and is all that is compared; further lines, such as advice,
    // are left to other tests.
    QCOMPARE(result.err.section(u'\n', 0, 0), firstLine);
    QVERIFY(!QFile::exists(u"d.tkm"_s));
}

void TestCli::failuresSayWhyAndExitNonZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    // The folder does not exist and is not made. The message gives the path with the suffix added,
    // as the file would have been named.
    QTest::newRow("missing folder") << QStringList{u"nowhere/drill"_s, u"5"_s, u"9"_s} << 1
                                    << u"nowhere/drill.tkm (5題)を作成できませんでした。"_s;
    QTest::newRow("count too large")
        << QStringList{u"drill"_s, u"40000"_s, u"9"_s} << 1 << u"問題数が大きすぎます。"_s;
    QTest::newRow("difficulty too small")
        << QStringList{u"drill"_s, u"5"_s, u"-99999"_s} << 1 << u"難易度が小さすぎます。"_s;
    QTest::newRow("two texts")
        << QStringList{u"drill"_s, u"5"_s} << 2
        << u"tkmmaker-cli: ファイル名、問題数、難易度の 3 つを指定してください。"_s;
    // The upper end is 2^64 - 1, the largest value of an unsigned 64-bit seed.
    QTest::newRow("bad seed")
        << QStringList{u"--seed"_s, u"x"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --seed には 0 から 18446744073709551615 までの整数を指定してください。"_s;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
                                    << u"tkmmaker-cli: 「bogus」というオプションはありません。"_s;
    // Shared by the three rows that give --from something to make besides the PDF. A drill read
    // from a file has its problems already, so a count, a seed or a number of versions has nothing
    // to act on.
    const QString fromAlone = u"tkmmaker-cli: --from と一緒に NAME COUNT DIFFICULTY や --seed、"
                              u"--distinct、--versions、--code は指定できません。"_s;
    QTest::newRow("--from without a PDF")
        << QStringList{u"--from"_s, u"drill.tkm"_s} << 2
        << u"tkmmaker-cli: --from には --pdf FILE、--problems-pdf FILE、--answers-pdf FILE の"
           u"どれかも指定してください。"_s;
    QTest::newRow("--from with a drill to make")
        << QStringList{u"--pdf"_s, u"a.pdf"_s, u"--from"_s, u"drill.tkm"_s,
                       u"drill"_s, u"5"_s,     u"9"_s}
        << 2 << fromAlone;
    QTest::newRow("--from with a seed")
        << QStringList{u"--seed"_s, u"1"_s, u"--pdf"_s, u"a.pdf"_s, u"--from"_s, u"drill.tkm"_s}
        << 2 << fromAlone;
    QTest::newRow("--from with a class set")
        << QStringList{u"--versions"_s, u"3"_s,      u"--answers-pdf"_s,
                       u"a.pdf"_s,      u"--from"_s, u"drill.tkm"_s}
        << 2 << fromAlone;
    // The layout of a PDF, without a PDF or out of range.
    QTest::newRow("--per-page without a PDF")
        << QStringList{u"--per-page"_s, u"20"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --per-page、--paper、--compact-key、--single-sided、--title、--hint、"
           u"--signed-answers は --pdf、--problems-pdf、--answers-pdf と一緒に使います。"_s;
    QTest::newRow("--hint without a PDF")
        << QStringList{u"--hint"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --per-page、--paper、--compact-key、--single-sided、--title、--hint、"
           u"--signed-answers は --pdf、--problems-pdf、--answers-pdf と一緒に使います。"_s;
    // The problems alone are printed, so there are no answers for the option to change.
    // --compact-key is refused on the same ground further down.
    QTest::newRow("--signed-answers without a key")
        << QStringList{u"--signed-answers"_s,
                       u"--problems-pdf"_s,
                       u"p.pdf"_s,
                       u"drill"_s,
                       u"5"_s,
                       u"9"_s}
        << 2
        << u"tkmmaker-cli: --signed-answers は解答を作るとき（--pdf か --answers-pdf と一緒に）"
           u"だけ使えます。"_s;
    const QString oneLine = u"tkmmaker-cli: --title には 1 行の題名を指定してください。"_s;
    // A full-width space and an ordinary one: a title made of either kind of space counts as
    // empty.
    QTest::newRow("--title of spaces")
        << QStringList{u"--title"_s, u"　 "_s, u"--pdf"_s, u"a.pdf"_s, u"drill"_s, u"5"_s, u"9"_s}
        << 2 << oneLine;
    QTest::newRow("--title of two lines")
        << QStringList{u"--title=1年\n加法"_s, u"--pdf"_s, u"a.pdf"_s, u"drill"_s, u"5"_s, u"9"_s}
        << 2 << oneLine;
    // 9 and 51 are the nearest values outside 10 to 50. The full-width ２０ and the signed +20 are
    // refused too: this option is read more strictly than the problem count, which accepts
    // full-width digits.
    for (const QString &count : {u"9"_s, u"51"_s, u"２０"_s, u"+20"_s, u"twenty"_s})
        QTest::addRow("--per-page %s", qPrintable(count))
            << QStringList{u"--per-page"_s, count,  u"--pdf"_s, u"a.pdf"_s,
                           u"drill"_s,      u"5"_s, u"9"_s}
            << 2 << u"tkmmaker-cli: --per-page には 10 から 50 までの数を指定してください。"_s;
    QTest::newRow("--paper B6")
        << QStringList{u"--paper"_s, u"B6"_s, u"--pdf"_s, u"a.pdf"_s, u"drill"_s, u"5"_s, u"9"_s}
        << 2 << u"tkmmaker-cli: --paper には A4、B5、B4、A3、Letter のどれかを指定してください。"_s;
    QTest::newRow("--compact-key without a key")
        << QStringList{u"--compact-key"_s,
                       u"--problems-pdf"_s,
                       u"p.pdf"_s,
                       u"drill"_s,
                       u"5"_s,
                       u"9"_s}
        << 2
        << u"tkmmaker-cli: --compact-key は解答を作るとき（--pdf か --answers-pdf と一緒に）だけ"
           u"使えます。"_s;
    // The first values outside the range at both ends, and a text that is no number.
    for (const QString &versions : {u"0"_s, u"1000"_s, u"x"_s})
        QTest::addRow("--versions %s", qPrintable(versions))
            << QStringList{u"--versions"_s, versions, u"drill"_s, u"5"_s, u"9"_s} << 2
            << u"tkmmaker-cli: --versions には 1 から 999 までの数を指定してください。"_s;
    // A code as printed, but mistyped, or with what it already holds.
    QTest::newRow("a mistyped code")
        << QStringList{u"--code"_s, u"8000-0180-091A-3"_s, u"drill"_s} << 2
        << u"tkmmaker-cli: 再作成コード「8000-0180-091A-3」は使えません。再作成コードの文字が "
           u"1 つ足りないか、1 つ多いようです（13 文字あります）。問題用紙に印刷されたとおりに"
           u"入力してください。"_s;
    // The seed and the no-repeat choice are part of what the code stands for, so giving one of
    // them again is refused rather than one of the two being preferred.
    QTest::newRow("a code with a seed")
        << QStringList{u"--seed"_s, u"1"_s, u"--code"_s, u"4005-004G-1AR"_s, u"drill"_s} << 2
        << u"tkmmaker-cli: --code と一緒に --seed、--distinct、--versions は指定できません"
           u"（再作成コードがそれを含んでいます）。"_s;
    QTest::newRow("a code with a count")
        << QStringList{u"--code"_s, u"4005-004G-1AR"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --code には、作り直すドリルのファイル名 NAME だけを続けてください。"_s;

    QTest::newRow("an empty PDF name")
        << QStringList{u"--pdf="_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --pdf には PDF のファイル名を指定してください。"_s;
    // After the name, count and difficulty, --pdf gets the message for a wrong number of texts,
    // not the one about a missing PDF name that it gets when it stands alone in the next row.
    QTest::newRow("no PDF name at the end")
        << QStringList{u"drill"_s, u"5"_s, u"9"_s, u"--pdf"_s} << 2
        << u"tkmmaker-cli: ファイル名、問題数、難易度の 3 つを指定してください。"_s;
    QTest::newRow("no PDF name")
        << QStringList{u"--pdf"_s} << 2
        << u"tkmmaker-cli: --pdf には PDF のファイル名を指定してください。"_s;
    QTest::newRow("a value for a switch")
        << QStringList{u"--distinct=yes"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
        << u"tkmmaker-cli: --distinct には値を付けられません。"_s;
    // Which of the two was meant cannot be known.
    for (const QString &option :
         {u"--seed"_s, u"--pdf"_s, u"--from"_s, u"--problems-pdf"_s, u"--per-page"_s})
        QTest::addRow("%s twice", qPrintable(option))
            << QStringList{option, u"1"_s, option + u"=2"_s, u"drill"_s, u"5"_s, u"9"_s} << 2
            << u"tkmmaker-cli: "_s + option +
                   u" が 2 回以上指定されています。1 回だけ指定してください。"_s;
}

void TestCli::failuresSayWhyAndExitNonZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const Result result = cli(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // Nothing on standard output, so a script that collects the names of files made from there
    // gets none from a failed run.
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err.split(u'\n').value(0), firstLine);
    // The listing takes in hidden files, so this also catches a temporary file or a half-written
    // drill that a refused run left behind.
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

void TestCli::argumentForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    // The name, count and difficulty of the golden file. Together with seed 42 they make its exact
    // bytes, which argumentForms() checks for every row that lists golden.tkm.
    const QStringList drill = {u"golden"_s, u"5"_s, u"9"_s};
    QTest::newRow("--seed N") << QStringList{u"--seed"_s, u"42"_s} + drill
                              << QStringList{u"golden.tkm"_s};
    QTest::newRow("--seed=N") << QStringList{u"--seed=42"_s} + drill
                              << QStringList{u"golden.tkm"_s};
    QTest::newRow("--pdf FILE") << QStringList{u"--seed"_s, u"42"_s, u"--pdf"_s, u"s.pdf"_s} + drill
                                << QStringList{u"golden.tkm"_s, u"s.pdf"_s};
    QTest::newRow("--pdf=FILE") << QStringList{u"--seed=42"_s, u"--pdf=s.pdf"_s} + drill
                                << QStringList{u"golden.tkm"_s, u"s.pdf"_s};
    // The golden drill is read from where it lies, by its full path, and the PDF is the one new
    // file: a drill that is read is not copied.
    QTest::newRow("--from=DRILL") << QStringList{u"--pdf=s.pdf"_s, u"--from="_s + golden}
                                  << QStringList{u"s.pdf"_s};
    // The arguments are the command's own: none of them reaches Qt, with or
    // without the module that a PDF loads.
    for (const QString &qtOption : {u"-platform"_s, u"-reverse"_s, u"-style"_s}) {
        // After -- the option is a plain name, and the drill becomes -platform.tkm. Had Qt taken
        // the argument for itself, a text would be missing and the run would fail.
        QTest::addRow("%s as a name", qPrintable(qtOption))
            << QStringList{u"--"_s, qtOption, u"3"_s, u"9"_s} << QStringList{qtOption + u".tkm"_s};
        QTest::addRow("%s as a name, with --pdf", qPrintable(qtOption))
            << QStringList{u"--pdf"_s, u"s.pdf"_s, u"--"_s, qtOption, u"3"_s, u"9"_s}
            << QStringList{qtOption + u".tkm"_s, u"s.pdf"_s};
    }
}

void TestCli::argumentForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    const Result result = cli(arguments);
    // Compared before the exit status, so that a failing row shows the command's message and not
    // merely a number.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    // entries() gives the names sorted, while the rows list them in the order that reads best, so
    // the expected list is sorted as well.
    QStringList sorted = files;
    sorted.sort();
    QCOMPARE(TempWorkDir::entries(), sorted);
    if (files.contains(u"golden.tkm"_s))
        QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), TempWorkDir::read(golden));
    // Every PDF starts with these bytes. What the sheet says is left to the tests that read it
    // with PdfTools.
    if (files.contains(u"s.pdf"_s))
        QVERIFY(TempWorkDir::read(u"s.pdf"_s).startsWith("%PDF-"));
}

void TestCli::help()
{
    const Result result = cli({u"--help"_s});
    QCOMPARE(result.exitCode, 0);
    // A sample of words, not the full text: each option with the name of its value, the three
    // texts and the heading about exit codes. An option taken out of the help is named in the
    // failure.
    for (const QString &word :
         {u"--seed <N>"_s, u"--distinct"_s, u"--versions <N>"_s, u"--code <CODE>"_s,
          u"--pdf <FILE>"_s, u"--problems-pdf <FILE>"_s, u"--answers-pdf <FILE>"_s,
          u"--per-page <N>"_s, u"--paper <SIZE>"_s, u"--compact-key"_s, u"--single-sided"_s,
          u"--title <TITLE>"_s, u"--hint"_s, u"--signed-answers"_s, u"--from <DRILL.tkm>"_s,
          u"NAME"_s, u"COUNT"_s, u"DIFFICULTY"_s, u"終了コード"_s})
        QVERIFY2(result.out.contains(word), qPrintable(word));
    // Japanese whatever the locale: no heading or line of the parser's own.
    for (const QString &lang : {u"ja_JP.UTF-8"_s, u"C.UTF-8"_s}) {
        // LC_ALL overrides the other locale settings, and LANG is set with it, so neither run
        // takes its language from the machine that runs the test.
        const Result inLocale = cli({u"--help"_s}, {u"LANG="_s + lang, u"LC_ALL="_s + lang});
        QCOMPARE(inLocale.out, result.out);
        for (const QString &english : {u"Usage"_s, u"Options"_s, u"Arguments"_s, u"Displays"_s})
            QVERIFY2(!inLocale.out.contains(english), qPrintable(english));
    }
    // The parser adds --help-all by itself next to --help, so it is checked that it shows the
    // command's options too.
    const Result all = cli({u"--help-all"_s});
    QCOMPARE(all.exitCode, 0);
    QVERIFY(all.out.contains(u"--distinct"_s));
    const Result version = cli({u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith(u"tkmmaker-cli "_s));
}

void TestCli::pdfOfTheDrillItWrites()
{
    const Result result =
        cli({u"--seed"_s, u"42"_s, u"--pdf"_s, u"sheet.pdf"_s, u"golden"_s, u"5"_s, u"9"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"golden.tkm (5題)を作成しました。\n"
                         u"sheet.pdf (問題と解答の PDF)を作成しました。\n"_s);
    QCOMPARE(result.err, QString());
    QCOMPARE(TempWorkDir::entries(), QStringList({u"golden.tkm"_s, u"sheet.pdf"_s}));
    // Making a sheet must not change the drill: the bytes are those of the run without --pdf.
    QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), TempWorkDir::read(golden));

    // The questions of the golden drill, and its answers after 解答.
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // The text of the whole PDF is cut in two at the heading 解答: the problems come before it and
    // the key after it. Position 0 would mean that no problems come first, and -1 that there is no
    // key.
    const QString text = PdfTools::text(u"sheet.pdf"_s);
    const qsizetype key = text.indexOf(u"解答"_s);
    QVERIFY(key > 0);
    QCOMPARE(PdfTools::questions(text.first(key)).values(),
             QStringList({u"(+7)+(+2) ="_s, u"(-4)+(+7) ="_s, u"(-1)+(-2) ="_s, u"(+5)+(-7) ="_s,
                          u"(-7)+(+1) ="_s}));
    // Positive answers are printed without a sign, 9 and not +9, as --signed-answers is not given.
    QCOMPARE(PdfTools::keyAnswers(text.sliced(key)).values(),
             QStringList({u"9"_s, u"3"_s, u"-3"_s, u"-2"_s, u"-6"_s}));
    QVERIFY(text.contains(u"golden.tkm"_s));
}

void TestCli::pdfFromAnExistingDrillIsTheSameSheet()
{
    // The copy is called golden.tkm because the sheet prints the drill's file name, and the two
    // sheets compared at the end have to carry the same one.
    QVERIFY(TempWorkDir::write(u"golden.tkm"_s, TempWorkDir::read(golden)));
    const Result result = cli({u"--pdf"_s, u"from.pdf"_s, u"--from"_s, u"golden.tkm"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"from.pdf (問題と解答の PDF)を作成しました。\n"_s);
    QCOMPARE(result.err, QString());
    QCOMPARE(TempWorkDir::entries(), QStringList({u"from.pdf"_s, u"golden.tkm"_s}));
    QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), TempWorkDir::read(golden)); // read, not rewritten

    // The second drill goes into a folder of its own, so it can be called golden.tkm as well
    // without touching the one that was read.
    QVERIFY(QDir().mkdir(u"run"_s));
    QCOMPARE(
        cli({u"--seed"_s, u"42"_s, u"--pdf"_s, u"run/run.pdf"_s, u"run/golden"_s, u"5"_s, u"9"_s})
            .exitCode,
        0);
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // The same but for the code: a drill read from a file has no known seed.
    const QString fromText = PdfTools::text(u"from.pdf"_s);
    // Makes sure that there is text at all before the two are compared, since two sheets that
    // could not be read would be equal.
    QVERIFY(fromText.contains(u"(+7)+(+2) ="_s));
    QString runText = PdfTools::text(u"run/run.pdf"_s);
    QVERIFY(runText.contains(u"再作成コード "_s +
                             QString::fromStdString(RemakeCode{5, 9, false, 42}.text())));
    // The code is the one expected difference, so it is taken out of the sheet that has it. The
    // gap it leaves is why both texts are simplified before the comparison.
    runText.remove(u"再作成コード "_s + QString::fromStdString(RemakeCode{5, 9, false, 42}.text()));
    QCOMPARE(fromText.simplified(), runText.simplified());
}

void TestCli::aMalformedDrillIsRefusedAndNothingWritten_data()
{
    QTest::addColumn<QString>("drill");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QByteArray lf = TempWorkDir::read(golden);
    lf.replace("\r\n", "\n");
    QByteArray wrongAnswer = TempWorkDir::read(golden);
    wrongAnswer.replace("\r\n9\r\n(+7)+(+2)", "\r\n8\r\n(+7)+(+2)");
    QTest::newRow("LF line ends") << u"lf.tkm"_s << lf
                                  << u"1 行目: 行末が LF だけです。行末には CR LF が必要です。"_s;
    QTest::newRow("a wrong answer")
        << u"wrong.tkm"_s << wrongAnswer << u"21 行目: (+7)+(+2) の答え「9」が必要です。"_s;
    QTest::newRow("a text file")
        << u"notes.txt"_s << QByteArray("&\r\nnotes\r\n")
        << u"2 行目: ヘッダーの 2 行目「　＊＊＊　正の数・負の数の足し算ドリル"
           u"　＊＊＊」が必要です。"_s;
    // Empty bytes tell the test below not to write the file at all.
    QTest::newRow("no such file") << u"missing.tkm"_s << QByteArray()
                                  << u"ファイル「missing.tkm」が見つかりません。"_s;
}

void TestCli::aMalformedDrillIsRefusedAndNothingWritten()
{
    QFETCH(QString, drill);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    if (!bytes.isEmpty())
        QVERIFY(TempWorkDir::write(drill, bytes));
    // A sheet of the same name from before. Its text has to survive, which shows that the drill is
    // read and checked before the PDF is replaced.
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "an earlier sheet"));
    const QStringList before = TempWorkDir::entries();

    const Result result = cli({u"--pdf"_s, u"sheet.pdf"_s, u"--from"_s, drill});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err,
             drill + u" を読めませんでした。\n"_s + reason + u"\nファイルは作成していません。\n"_s);
    // The same names as before the run: no new sheet and no temporary file next to the old one.
    QCOMPARE(TempWorkDir::entries(), before);
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), "an earlier sheet");
}

void TestCli::aPdfThatCannotBeSavedSaysWhy_data()
{
    QTest::addColumn<QString>("pdf");
    // True where the test has to make a folder with the PDF's own name first, so that no file can
    // take that name.
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a missing folder")
        << u"nowhere/sheet.pdf"_s << false << u"フォルダ「nowhere」が見つかりません。"_s;
    QTest::newRow("a folder of that name")
        << u"sheet.pdf"_s << true << u"同じ名前のフォルダがあります。"_s;
}

void TestCli::aPdfThatCannotBeSavedSaysWhy()
{
    QFETCH(QString, pdf);
    QFETCH(bool, folderInTheWay);
    QFETCH(QString, reason);
    if (folderInTheWay)
        QVERIFY(QDir().mkdir(pdf));

    // The PDF fails but the drill does not: the status is 1 for the run as a whole, and standard
    // output still names the drill that was made.
    const Result result = cli({u"--seed"_s, u"42"_s, u"--pdf"_s, pdf, u"golden"_s, u"5"_s, u"9"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, u"golden.tkm (5題)を作成しました。\n"_s); // the drill is written
    QCOMPARE(result.err, pdf + u" (問題と解答の PDF)を作成できませんでした。\n"_s + reason + u'\n');
    QCOMPARE(TempWorkDir::read(u"golden.tkm"_s), TempWorkDir::read(golden));
    if (folderInTheWay)
        QVERIFY(QFileInfo(pdf).isDir());
    // No temporary file of the PDF is left.
    QCOMPARE(TempWorkDir::entries(),
             folderInTheWay ? QStringList({u"golden.tkm"_s, pdf}) : QStringList({u"golden.tkm"_s}));
}

void TestCli::messagesAreInThePlatformsEncoding()
{
    // The bytes themselves, against files written in the platform's form.
    const auto expected = [](const char *name) {
        // Files kept ready in the encoding and with the line ends of the platform that the test is
        // built for. They are compared with the undecoded bytes, as text() would hide a wrong
        // encoding or line end.
        return TempWorkDir::read(QStringLiteral(TKM_CONSOLE_DATA "/") + QLatin1StringView(name));
    };
    const Result created = cli({u"--seed"_s, u"42"_s, u"golden"_s, u"5"_s, u"9"_s});
    QCOMPARE(created.outBytes, expected("created.txt"));
    const Result refused = cli({u"--distinct"_s, u"ones"_s, u"5"_s, u"1"_s});
    QCOMPARE(refused.errBytes, expected("refused.txt"));
    // A character that the code page lacks is not shown as a look-alike
    // (x1.tkm would be another file): Windows' code page 932 has no ¹.
    const Result unshown = cli({u"--seed"_s, u"42"_s, u"x¹"_s, u"2"_s, u"9"_s});
    QCOMPARE(unshown.outBytes, expected("unshown.txt"));
}

void TestCli::problemsAndAnswersApartInOneRun()
{
    const Result result =
        cli({u"--seed"_s, u"42"_s, u"--pdf"_s, u"both.pdf"_s, u"--problems-pdf"_s,
             u"problems.pdf"_s, u"--answers-pdf"_s, u"answers.pdf"_s, u"golden"_s, u"5"_s, u"9"_s});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    // The lines come in a fixed order, the drill and then the three PDFs from both to problems to
    // answers.
    QCOMPARE(result.out, u"golden.tkm (5題)を作成しました。\n"
                         u"both.pdf (問題と解答の PDF)を作成しました。\n"
                         u"problems.pdf (問題の PDF)を作成しました。\n"
                         u"answers.pdf (解答の PDF)を作成しました。\n"_s);
    // Each alone, too.
    QCOMPARE(cli({u"--answers-pdf"_s, u"key.pdf"_s, u"--from"_s, u"golden.tkm"_s}).exitCode, 0);
    QCOMPARE(TempWorkDir::entries(), QStringList({u"answers.pdf"_s, u"both.pdf"_s, u"golden.tkm"_s,
                                                  u"key.pdf"_s, u"problems.pdf"_s}));
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    const QString problems = PdfTools::text(u"problems.pdf"_s);
    QCOMPARE(PdfTools::questions(problems).size(), 5);
    QVERIFY(!problems.contains(u"解答"_s));
    // The first question is (+7)+(+2), so = 9 on this sheet would mean that an answer was printed
    // on it.
    QVERIFY(!problems.contains(u"= 9"_s));
    // answers.pdf comes from the run that made the drill and key.pdf from the drill file read
    // back; both have to be a proper key.
    for (const QString &key : {u"answers.pdf"_s, u"key.pdf"_s}) {
        QCOMPARE(PdfTools::pageCount(key), 1);
        const QString text = PdfTools::text(key);
        QVERIFY(text.trimmed().startsWith(u"解答"_s));
        // The question, then spaces, then 9 as a whole number: \b keeps 90 or 91 from passing. The
        // spaces are left open because they depend on how the page is laid out.
        QVERIFY2(text.contains(QRegularExpression(u"\\(\\+7\\)\\+\\(\\+2\\) =\\s+9\\b"_s)),
                 qPrintable(text));
    }
    // For double-sided printing, the key on a leaf of its own.
    QCOMPARE(PdfTools::pageCount(u"both.pdf"_s), 3);
    // Page 1 is the problem sheet, page 2 its blank back and page 3 the key. The first and the
    // third have the same text as the PDFs that hold one part alone.
    QCOMPARE(PdfTools::text(u"both.pdf"_s, 1, 1), PdfTools::text(u"problems.pdf"_s));
    QCOMPARE(PdfTools::text(u"both.pdf"_s, 2, 2).trimmed(), QString());
    QCOMPARE(PdfTools::text(u"both.pdf"_s, 3, 3), PdfTools::text(u"answers.pdf"_s));
}

void TestCli::aClassSetIsMadeAgainFromItsSeed()
{
    // The same arguments are used for three runs, so that any difference between them would come
    // from the command and not from a slip in the test.
    const QStringList set = {
        u"--versions"_s,    u"12"_s,       u"--seed"_s, u"5"_s,  u"--pdf"_s, u"class.pdf"_s,
        u"--answers-pdf"_s, u"keys.pdf"_s, u"quiz"_s,   u"20"_s, u"9"_s};
    const Result result = cli(set);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    QStringList expected;
    QStringList lines;
    for (int version = 1; version <= 12; ++version) {
        // The number is padded to the digits of the largest one: a set of 12 has quiz-01 to
        // quiz-12, which keeps the names in order when sorted, while a set of 3 has plain 1 to 3.
        const QString name = u"quiz-%1.tkm"_s.arg(version, 2, 10, QLatin1Char('0'));
        expected << name;
        lines << name + u" (20題)を作成しました。"_s;
    }
    lines << u"class.pdf (問題と解答の PDF)を作成しました。"_s
          << u"keys.pdf (解答の PDF)を作成しました。"_s;
    QCOMPARE(result.out, lines.join(u'\n') + u'\n');
    QCOMPARE(TempWorkDir::entries(), QStringList({u"class.pdf"_s, u"keys.pdf"_s}) + expected);

    // Twelve different drills, and the same twelve again from the same seed.
    QSet<QByteArray> different;
    for (const QString &name : expected)
        different << TempWorkDir::read(name);
    // A set keeps each value once, so 12 means that no two pupils' versions are alike.
    QCOMPARE(different.size(), 12);
    // The second set goes into a folder of its own, as the same names would overwrite the first
    // set before it could be compared.
    QVERIFY(QDir().mkdir(u"again"_s));
    QVERIFY(QDir::setCurrent(u"again"_s));
    QCOMPARE(cli(set).exitCode, 0);
    for (const QString &name : expected)
        QCOMPARE(TempWorkDir::read(name), TempWorkDir::read(u"../"_s + name));
    QVERIFY(QDir::setCurrent(u".."_s));

    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // All the sheets, then all the keys; double-sided, each on the front of
    // a leaf of its own (a blank back after each one-page sheet), and
    // single-sided one after the other.
    QVERIFY(QDir::setCurrent(u"again"_s));
    // Run once more in again, where the double-sided PDFs are replaced by single-sided ones. The
    // ones in the outer directory stay double-sided, so both layouts can be read below.
    QCOMPARE(cli(QStringList{u"--single-sided"_s} + set).exitCode, 0);
    QVERIFY(QDir::setCurrent(u".."_s));
    // 12 sheets and 12 keys are 24 pages, with a blank back after each but the last: 24 + 23 = 47.
    // The keys alone come to 12 + 11 = 23, and single-sided the counts are 24 and 12.
    QCOMPARE(PdfTools::pageCount(u"class.pdf"_s), 47);
    QCOMPARE(PdfTools::pageCount(u"keys.pdf"_s), 23);
    QCOMPARE(PdfTools::pageCount(u"again/class.pdf"_s), 24);
    QCOMPARE(PdfTools::pageCount(u"again/keys.pdf"_s), 12);
    for (int version = 1; version <= 12; ++version) {
        // The file's name, the number of problems and which of the 12 versions this is, as the
        // page prints them. For the first drill that is quiz-01.tkm, 20 and 1.
        const QString name =
            expected[version - 1] + u" 全 20 問 12 種類のうち %1 番"_s.arg(version);
        // Where each version is found. Double-sided, version 1 has its sheet on page 1 and its key
        // on page 25, version 12 on pages 23 and 47. Single-sided, the sheets are pages 1 to 12
        // and the keys 13 to 24.
        for (const auto &[pdf, page, key] : {std::tuple{u"class.pdf"_s, 2 * version - 1, false},
                                             {u"class.pdf"_s, 23 + 2 * version, true},
                                             {u"keys.pdf"_s, 2 * version - 1, true},
                                             {u"again/class.pdf"_s, version, false},
                                             {u"again/class.pdf"_s, 12 + version, true},
                                             {u"again/keys.pdf"_s, version, true}}) {
            const QString text = PdfTools::text(pdf, page, page).simplified();
            QVERIFY2(text.contains(name), qPrintable(pdf + u' ' + QString::number(page)));
            QCOMPARE(text.startsWith(u"解答"_s), key);
        }
        // The blank backs are the even pages: 2 to 24 after the sheets and 26 to 46 after the
        // keys. For version 12 the second number is 48, past the end, and the condition leaves it
        // out.
        for (int blank : {2 * version, 24 + 2 * version})
            if (blank < 47)
                QCOMPARE(PdfTools::text(u"class.pdf"_s, blank, blank).trimmed(), QString());
    }
}

void TestCli::aSetTooLargeForOnePdfIsRefusedBeforeAnythingIsWritten()
{
    // About 6 GiB of PDF; Qt's writer cannot make one past 2 GiB.
    const Result result =
        cli({u"--versions"_s, u"999"_s, u"--pdf"_s, u"set.pdf"_s, u"quiz"_s, u"32767"_s, u"9"_s});
    // The refusal also has to be quick: a run that began writing and found the limit later could
    // pass the 30 seconds that cli() waits.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"set.pdf (問題と解答の PDF)を作成できませんでした。"_s);
    // The message gives the limit and a number that would fit. 341 is about a third of the 999
    // asked for, as 2 GiB is a third of 6 GiB.
    QVERIFY2(lines[1].contains(u"1 つの PDF は 2 GiB までです。"_s) &&
                 lines[1].contains(u"1 つの PDF には 341 種類まで"_s),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], u"ファイルは作成していません。"_s);
    // None of the 999 drills either: the size is worked out before the first one is written.
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

void TestCli::theCodeOnTheSheetMakesTheDrillAgain()
{
    // The golden drill's code, as its sheet prints it.
    const QString code = QString::fromStdString(RemakeCode{5, 9, false, 42}.text());
    QCOMPARE(cli({u"--seed"_s, u"42"_s, u"--pdf"_s, u"sheet.pdf"_s, u"first"_s, u"5"_s, u"9"_s})
                 .exitCode,
             0);
    if (pdfToolsRun)
        QVERIFY(PdfTools::text(u"sheet.pdf"_s).contains(u"再作成コード "_s + code));
    // Typed in small letters, as someone copying the code from paper may do. The count in the
    // message comes from the code, since the command line has none.
    const Result again = cli({u"--code"_s, code.toLower(), u"again"_s});
    QCOMPARE(again.err, QString());
    QCOMPARE(again.out, u"again.tkm (5題)を作成しました。\n"_s);
    QCOMPARE(TempWorkDir::read(u"again.tkm"_s), TempWorkDir::read(golden));

    // And a drill of the no-repeat option, seeded from the clock, by the code
    // of its own sheet.
    QCOMPARE(
        cli({u"--distinct"_s, u"--pdf"_s, u"clock.pdf"_s, u"clock"_s, u"30"_s, u"5"_s}).exitCode,
        0);
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // Takes the digits, capitals and hyphens after the label, and stops at the first other
    // character, such as the space or line end that follows.
    const QRegularExpression printed(u"再作成コード ([0-9A-Z-]+)"_s);
    const QString clockCode = printed.match(PdfTools::text(u"clock.pdf"_s)).captured(1);
    // Checked first because the next line looks into the result, which is empty for a text that is
    // no code.
    QVERIFY(RemakeCode::fromText(clockCode.toStdU16String()));
    QVERIFY(RemakeCode::fromText(clockCode.toStdU16String())->distinctPairs);
    QCOMPARE(cli({u"--code"_s, clockCode, u"clock2"_s}).exitCode, 0);
    QCOMPARE(TempWorkDir::read(u"clock2.tkm"_s), TempWorkDir::read(u"clock.tkm"_s));
}

void TestCli::aPinnedSetAndTheCodeOnEachOfItsSheets()
{
    // Pinned: a set made from a seed is the same set, with the same codes on
    // its sheets, in every later version.
    const QStringList names = {u"quiz-1.tkm"_s, u"quiz-2.tkm"_s, u"quiz-3.tkm"_s};
    // The seed of each drill in the set made from seed 5. A drill has a seed of its own, so its
    // code makes it again without the rest of the set. A change in how these are derived would
    // change sets already handed out, and fails here.
    const quint64 seeds[] = {0x63033b0ca389c35aull, 0xc097314d939736f8ull, 0x3b92d3f0106bc147ull};
    const Result made = cli({u"--versions"_s, u"3"_s, u"--seed"_s, u"5"_s, u"--single-sided"_s,
                             u"--pdf"_s, u"set.pdf"_s, u"quiz"_s, u"20"_s, u"9"_s});
    QCOMPARE(made.err, QString());
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(TempWorkDir::entries(), names + QStringList{u"set.pdf"_s});
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    const QRegularExpression printed(u"再作成コード ([0-9A-Z-]+)"_s);
    for (int version = 1; version <= 3; ++version) {
        // The sheet of each drill, and its key after all three sheets, carry
        // the code of that drill, and its problems (made again from that
        // code as the pages are painted) are those of its file.
        QStringList wanted;
        // trimmed() takes off the last space and the \r, which leaves (+7)+(+2) = in the form that
        // PdfTools gives for a question on the page.
        for (const QByteArray &question : questions(TempWorkDir::read(names[version - 1])))
            wanted << QString::fromLatin1(question).trimmed();
        // Single-sided, the three sheets come first and the three keys after them, so version 2 is
        // on pages 2 and 5.
        for (int page : {version, 3 + version}) {
            const QString text = PdfTools::text(u"set.pdf"_s, page, page);
            QVERIFY2(text.simplified().contains(names[version - 1]), qPrintable(text));
            QCOMPARE(PdfTools::questions(text).values(), wanted);
            const QString code = printed.match(text).captured(1);
            // The printed code is compared with one built from the pinned seed, then used on its
            // own below: the first check holds its text fixed, the second shows that it works.
            QCOMPARE(code,
                     QString::fromStdString(RemakeCode{20, 9, false, seeds[version - 1]}.text()));
            // Both the version and the page are in the name, so each of the six drills made again
            // has a file of its own.
            const QString again = u"again-%1-%2"_s.arg(version).arg(page);
            const Result remade = cli({u"--code"_s, code, again});
            QCOMPARE(remade.exitCode, 0);
            QCOMPARE(TempWorkDir::read(again + u".tkm"_s), TempWorkDir::read(names[version - 1]));
        }
    }
}

void TestCli::aSheetIsOfItsOwnDrillWhileOthersRewriteTheFile()
{
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // Eight runs write x.tkm at once, each of its own seed and with its own
    // sheet: whichever drill the file holds at the end, each sheet is of the
    // drill that its own run made.  A run that finds x.tkm made by another
    // since it looked leaves that one's file, says so, and makes no sheet.
    constexpr int runs = 8;
    // Held by pointer because a QProcess can be neither copied nor moved, as a vector's growth
    // would need.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int seed = 1; seed <= runs; ++seed) {
        processes.push_back(std::make_unique<QProcess>());
        // Started directly, as cli() waits for the end of its run and the eight would follow one
        // another. Here all are started before the first is waited for.
        processes.back()->start(QStringLiteral(TKM_CLI_PATH),
                                {u"--seed"_s, QString::number(seed), u"--problems-pdf"_s,
                                 u"sheet-%1.pdf"_s.arg(seed), u"x"_s, u"300"_s, u"9"_s});
    }
    QList<int> made;
    for (int seed = 1; seed <= runs; ++seed) {
        QProcess &process = *processes[size_t(seed - 1)];
        QVERIFY(process.waitForFinished(60000));
        // How many runs succeed depends on timing, so either outcome is accepted, as long as a run
        // that gave way says why and leaves no sheet.
        if (process.exitCode() == 0) {
            made << seed;
            continue;
        }
        QCOMPARE(process.exitCode(), 1);
        // Read as UTF-8 with plain \n: the test has been skipped already where the PDF tools do
        // not run, as under Wine.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 u"x.tkm (300題)を作成できませんでした。\n"
                 u"作成する間に、ほかのプログラムが同じ名前のファイルを作ったため、"
                 u"置き換えませんでした。\n"_s);
        QVERIFY(!QFile::exists(u"sheet-%1.pdf"_s.arg(seed)));
    }
    // At least one run has to get its drill written. Without this, eight failures would leave the
    // loop below with nothing to check.
    QVERIFY(!made.isEmpty());
    for (int seed : made) {
        // The same seed, count and difficulty under a name that no other run uses. x.tkm cannot
        // serve for the comparison, as it holds the drill of one run at most.
        const QString own = u"own-%1"_s.arg(seed);
        QCOMPARE(cli({u"--seed"_s, QString::number(seed), own, u"300"_s, u"9"_s}).exitCode, 0);
        QStringList wanted;
        for (const QByteArray &question : questions(TempWorkDir::read(own + u".tkm"_s)))
            wanted << QString::fromLatin1(question).trimmed();
        QCOMPARE(PdfTools::questions(PdfTools::text(u"sheet-%1.pdf"_s.arg(seed))).values(), wanted);
    }
}

void TestCli::aSetThatCannotBeMadeWholeWritesNothing()
{
    // quiz-2.tkm is a folder: the set is refused before its first drill,
    // and the old drills and sheet stay as they were.
    QVERIFY(TempWorkDir::write(u"quiz-3.tkm"_s, "the old third drill"));
    QVERIFY(TempWorkDir::write(u"set.pdf"_s, "the old set's sheets"));
    // The obstacle is at the second name, so a command that checked each name just before writing
    // it would have left quiz-1.tkm behind.
    QVERIFY(QDir().mkdir(u"quiz-2.tkm"_s));
    const Result refused =
        cli({u"--versions"_s, u"3"_s, u"--pdf"_s, u"set.pdf"_s, u"quiz"_s, u"20"_s, u"9"_s});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    QCOMPARE(refused.err, u"quiz-2.tkm を作成できません。\n"
                          u"同じ名前のフォルダがあります。\n"
                          u"ファイルは作成していません。\n"_s);
    // No quiz-1.tkm in the list: the names of the whole set are looked at before the first drill
    // is made.
    QCOMPARE(TempWorkDir::entries(), QStringList({u"quiz-2.tkm"_s, u"quiz-3.tkm"_s, u"set.pdf"_s}));
    QCOMPARE(TempWorkDir::read(u"quiz-3.tkm"_s), "the old third drill");
    QCOMPARE(TempWorkDir::read(u"set.pdf"_s), "the old set's sheets");
}

void TestCli::twoFilesThatAreOneAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // The end of the message that all rows share. Each row puts in front of it the two files and
    // the part that each would have played.
    const QString same = u"は同じファイルです。別々のファイルを指定してください。"_s;
    QTest::newRow("the PDF onto its drill")
        << QStringList{u"--pdf"_s, u"d.tkm"_s, u"d"_s, u"3"_s, u"9"_s}
        << u"ドリル「d.tkm」と PDF「d.tkm」"_s + same;
    QTest::newRow("the PDF onto the drill read")
        << QStringList{u"--pdf"_s, u"d.tkm"_s, u"--from"_s, u"d.tkm"_s}
        << u"読み込むドリル「d.tkm」と PDF「d.tkm」"_s + same;
    // Neither PDF exists yet, so the two spellings have to be recognised as one place from the
    // paths: sub/../p.pdf and ./p.pdf both lead to p.pdf in the current directory.
    QTest::newRow("the same file by another path")
        << QStringList{u"--problems-pdf"_s,
                       u"sub/../p.pdf"_s,
                       u"--answers-pdf"_s,
                       u"./p.pdf"_s,
                       u"d"_s,
                       u"3"_s,
                       u"9"_s}
        << u"問題の PDF「sub/../p.pdf」と解答の PDF「./p.pdf」"_s + same;
    // The clash is with the seventh of the twelve drills, whose name is never typed: the command
    // has to work out the names of the set to see it.
    QTest::newRow("a PDF onto a drill of the set")
        << QStringList{u"--versions"_s, u"12"_s, u"--answers-pdf"_s, u"set-07.tkm"_s, u"set"_s,
                       u"3"_s,          u"9"_s}
        << u"ドリル「set-07.tkm」と解答の PDF「set-07.tkm」"_s + same;
#ifdef Q_OS_WIN
    // On Windows file names that differ in case alone are the same file, so this row is a clash
    // there and not on Unix.
    QTest::newRow("names that differ in case")
        << QStringList{u"--pdf"_s, u"D.TKM"_s, u"d"_s, u"3"_s, u"9"_s}
        << u"ドリル「d.tkm」と PDF「D.TKM」"_s + same;
#endif
}

void TestCli::twoFilesThatAreOneAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // The path sub/../p.pdf goes through this folder. It is made for every row, before the listing
    // is taken, so it belongs to the names that must not change.
    QVERIFY(QDir().mkdir(u"sub"_s));
    // The row with --from needs a drill to read. For the others it is an older d.tkm, which must
    // keep its bytes when the run is refused.
    QVERIFY(TempWorkDir::write(u"d.tkm"_s, TempWorkDir::read(golden)));
    const QStringList before = TempWorkDir::entries();
    const Result result = cli(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err,
             u"tkmmaker-cli: "_s + reason + u"\n使い方は tkmmaker-cli --help で表示されます。\n"_s);
    QCOMPARE(TempWorkDir::entries(), before);
    QCOMPARE(TempWorkDir::read(u"d.tkm"_s), TempWorkDir::read(golden));
}

void TestCli::theLayoutReachesThePdf()
{
    // The paper is given in small letters, which are taken as well as B5. 70 problems at 20 a page
    // need four sheets, of 20, 20, 20 and 10.
    const Result result = cli({u"--per-page"_s, u"20"_s, u"--paper=b5"_s, u"--compact-key"_s,
                               u"--pdf"_s, u"s.pdf"_s, u"drill"_s, u"70"_s, u"9"_s});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // Four sheets of 20 on JIS B5 (182 × 257 mm), and one compact key.
    QCOMPARE(PdfTools::pageCount(u"s.pdf"_s), 5);
    // In points of 1/72 inch: 182 mm is 515.9 and 257 mm is 728.5, which round to 516 and 729. The
    // text goes on after the numbers, so its start is compared.
    QVERIFY2(PdfTools::pageSize(u"s.pdf"_s).startsWith(u"516 x 729"_s),
             qPrintable(PdfTools::pageSize(u"s.pdf"_s)));
    // The highest question number on a page shows where it breaks: the first sheet ends at 20, and
    // the fourth holds the last question, 70.
    QCOMPARE(PdfTools::questions(PdfTools::text(u"s.pdf"_s, 1, 1)).keys().last(), 20);
    QCOMPARE(PdfTools::questions(PdfTools::text(u"s.pdf"_s, 4, 4)).keys().last(), 70);
    QCOMPARE(PdfTools::answers(PdfTools::text(u"s.pdf"_s, 5, 5)).size(), 70);

    // The teacher's title, the hint and signed answers on JIS B4 (257 × 364
    // mm), for a kind; the drill is the one made without them.
    const QStringList drill = {u"--seed"_s, u"4"_s, u"--kind=sub"_s};
    const QStringList sheet = {u"--paper=B4"_s, u"--title"_s,          u"1年 正負の数 減法②"_s,
                               u"--hint"_s,     u"--signed-answers"_s, u"--pdf"_s,
                               u"t.pdf"_s};
    // The same seed and kind with no sheet at all, as the measure for the drill made next: the
    // options of the sheet must not change the problems.
    QCOMPARE(cli(drill + QStringList{u"plain"_s, u"30"_s, u"9"_s}).exitCode, 0);
    const Result chosen = cli(drill + sheet + QStringList{u"withsheet"_s, u"30"_s, u"9"_s});
    QCOMPARE(chosen.err, QString());
    QCOMPARE(TempWorkDir::read(u"withsheet.tkm"_s), TempWorkDir::read(u"plain.tkm"_s));
    QVERIFY2(PdfTools::pageSize(u"t.pdf"_s).startsWith(u"729 x 1032"_s),
             qPrintable(PdfTools::pageSize(u"t.pdf"_s)));
    const QString page = PdfTools::text(u"t.pdf"_s, 1, 1);
    QVERIFY2(page.contains(u"1年 正負の数 減法②"_s), qPrintable(page));
    // The given title takes the place of the drill's own, and is not added to it.
    QVERIFY(!page.contains(u"引き算ドリル"_s));
    QVERIFY(page.contains(u"ヒント"_s));
    QVERIFY(page.contains(u"負の数をひく"_s));
    const QString key = PdfTools::text(u"t.pdf"_s, 3, 3); // after the sheet's blank back
    QVERIFY2(key.contains(QRegularExpression(u"\\+\\d"_s)), qPrintable(key));
}

void TestCli::aSheetTheFaceCannotDrawIsRefused()
{
    // A kanji of names that most faces lack (IPAGothic and ＭＳ ゴシック too),
    // which code page 932 lacks as well: a Windows console shows its code.
    const Result result = cli({u"--pdf"_s, u"a.pdf"_s, u"𠮷田"_s, u"5"_s, u"9"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    // The name of the face depends on the machine, so anything between the brackets will do. The
    // character appears as itself or, where the console cannot show it, as <U+20BB7>.
    QVERIFY2(result.err.contains(
                 QRegularExpression(u"^書体「[^」]+」には 「(𠮷|<U\\+20BB7>)」 の字がありません。\n"
                                    u"ファイルは作成していません。\n$"_s)),
             qPrintable(result.err));
    // Not even the drill was written: whether the face has the characters is settled before the
    // first file is made.
    QCOMPARE(TempWorkDir::entries(), QStringList());
    // The drill alone needs no face.
    QCOMPARE(cli({u"𠮷田"_s, u"5"_s, u"9"_s}).exitCode, 0);
}

// A main function without a window system: the test itself draws nothing, and the command that it
// runs is a process of its own.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"

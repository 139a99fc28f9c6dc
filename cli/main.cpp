// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli: the window's generation run from the command line, for many
// drills at once, for scripts, and for drills that can be made again.
//
//   tkmmaker-cli [--seed N] [--distinct] [--pdf FILE] NAME COUNT DIFFICULTY
//   tkmmaker-cli --pdf FILE --from DRILL.tkm
//
// writes NAME.tkm exactly as the window does for the same three texts, and
// with --pdf its worksheet (WorksheetCommand).
// Exit status: 0 written, 1 refused or not written, 2 wrong arguments.

#include "commandlinetext.h"
#include "consoleoutput.h"
#include "consolewindow.h"
#include "generationrun.h"
#include "processsetup.h"
#include "randomsource.h"
#include "tkmversion.h"
#include "worksheetcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>

namespace {

enum ExitStatus { Written = 0, NotWritten = 1, WrongArguments = 2 };

int wrongArguments(const QString &why)
{
    writeConsoleLine(ConsoleStream::Error, QStringLiteral("tkmmaker-cli: ") + why);
    writeConsoleLine(ConsoleStream::Error,
                     QStringLiteral("使い方は tkmmaker-cli --help で表示されます。"));
    return WrongArguments;
}

int report(const WorksheetCommand::Outcome &outcome)
{
    for (const QString &line : outcome.lines)
        writeConsoleLine(outcome.written ? ConsoleStream::Output : ConsoleStream::Error, line);
    return outcome.written ? Written : NotWritten;
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessSetup::prepare();
    const auto app = WorksheetCommand::application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tkmmaker-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TKM_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("正の数・負の数の足し算ドリルのファイル NAME.tkm を作成します。\n"
                       "ウィンドウ版の tkmMaker と同じ規則で、同じファイルを作ります。\n"
                       "--pdf を付けると、問題と解答を印刷できる PDF も作ります。\n"
                       "オプションは NAME より前に書きます（NAME の後の -3 は負の数です）。\n"
                       "終了コード: 0 作成した、1 作成しなかった、2 引数の誤り。"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("時計の代わりに N で乱数を始めます。同じ N、問題数、難易度からは、"
                       "いつでも同じファイルができます。"),
        QStringLiteral("N"));
    const QCommandLineOption distinctOption(QStringLiteral("distinct"),
                                            QStringLiteral("同じ組の項の問題を二度出しません。"));
    parser.addOption(seedOption);
    parser.addOption(distinctOption);
    const WorksheetCommand worksheet(parser);
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 QStringLiteral("ファイル名（拡張子の .tkm は自動で付きます）"));
    parser.addPositionalArgument(QStringLiteral("COUNT"), QStringLiteral("問題数"));
    parser.addPositionalArgument(QStringLiteral("DIFFICULTY"),
                                 QStringLiteral("難易度（項の絶対値の上限）"));

    // Options come before NAME; after it, "-3" is a negative number.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        return wrongArguments(
            unknown.isEmpty()
                ? QStringLiteral("引数が正しくありません（%1）").arg(parser.errorText())
                : QStringLiteral("「%1」というオプションはありません。").arg(unknown.first()));
    }
    // Written here rather than by the parser, which on Windows writes in the
    // ANSI code page or opens a message box.  (--help-all lists no more: Qt's
    // own options are a window's.)
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        writeConsoleLine(ConsoleStream::Output, parser.helpText().chopped(1));
        return Written;
    }
    if (parser.isSet(versionOption)) {
        writeConsoleLine(ConsoleStream::Output, QCoreApplication::applicationName() + u' ' +
                                                    QCoreApplication::applicationVersion());
        return Written;
    }

    // A name whose bytes are not text would reach the file system as another
    // name, and two different ones could land on the same file.
    if (!CommandLineText::argumentsAreText(argc, argv)) {
        writeConsoleLine(ConsoleStream::Error,
                         QStringLiteral("tkmmaker-cli: 引数に文字として読めないバイトがあります"
                                        "（UTF-8 ではありません）。"));
        writeConsoleLine(ConsoleStream::Error, QStringLiteral("ファイルは作成していません。"));
        return NotWritten;
    }

    if (const std::optional<QString> error = worksheet.argumentError())
        return wrongArguments(*error);
    if (worksheet.fromDrillFile())
        return report(worksheet.writeFromDrillFile());

    const QStringList texts = parser.positionalArguments();
    if (texts.size() != 3)
        return wrongArguments(
            QStringLiteral("ファイル名、問題数、難易度の 3 つを指定してください。"));

    std::optional<quint64> seed;
    if (parser.isSet(seedOption)) {
        bool ok = false;
        seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok)
            return wrongArguments(QStringLiteral(
                "--seed には 0 から 18446744073709551615 までの整数を指定してください。"));
    }

    ConsoleWindow window(texts[0], texts[1], texts[2]);
    RandomSource source = seed ? RandomSource(*seed) : RandomSource();
    GenerationRun run(window, source);
    const RunResult result = run.run({.distinctPairs = parser.isSet(distinctOption)});

    const QString name = GenerationRun::countedName(result.fileName, result.problemCount);
    switch (result.outcome) {
    case RunOutcome::Created:
        writeConsoleLine(ConsoleStream::Output, name + QStringLiteral("を作成しました。"));
        if (!result.warning.isEmpty())
            writeConsoleLine(ConsoleStream::Error, result.warning);
        if (worksheet.wanted())
            return report(worksheet.writeForDrillWritten(result.fileName));
        return Written;
    case RunOutcome::NotWritten:
        writeConsoleLine(ConsoleStream::Error, name + QStringLiteral("を作成できませんでした。"));
        writeConsoleLine(ConsoleStream::Error, result.reason);
        if (result.oldFileKept)
            writeConsoleLine(ConsoleStream::Error,
                             QStringLiteral("前のファイルはそのまま残っています。"));
        return NotWritten;
    case RunOutcome::CountOutOfRange:
    case RunOutcome::DifficultyOutOfRange:
    case RunOutcome::TooManyDistinctPairs:
        break;
    }
    writeConsoleLine(ConsoleStream::Error, result.reason);
    writeConsoleLine(ConsoleStream::Error, result.remedy);
    writeConsoleLine(ConsoleStream::Error, QStringLiteral("ファイルは作成していません。"));
    return NotWritten;
}

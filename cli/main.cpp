// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli: the window's generation run from the command line, for many
// drills at once, for scripts, and for drills that can be made again.  It
// writes NAME.tkm exactly as the window does for the same three texts, and
// with --pdf its worksheet (CommandLine says what it takes).

#include "commandline.h"
#include "commandlinetext.h"
#include "consolewindow.h"
#include "generationrun.h"
#include "processsetup.h"
#include "qtjapanese.h"
#include "randomsource.h"
#include "report.h"
#include "savemessages.h"
#include "tkmversion.h"
#include "worksheetcommand.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {

Report makeDrill(const CommandLine &command, const WorksheetCommand *worksheet)
{
    ConsoleWindow window(command.name, command.count, command.difficulty);
    RandomSource source = command.seed ? RandomSource(*command.seed) : RandomSource();
    GenerationRun run(window, source);
    const RunResult result = run.run({.distinctPairs = command.distinctPairs});
    Report report = Report::ofRun(result);
    if (result.created() && worksheet)
        report.append(worksheet->save(result.fileName, command.pdf));
    return report;
}

// Everything but the help and the version, once the arguments are known to
// be right.
Report carryOut(const CommandLine &command, int argc, char **argv)
{
    // A name whose bytes are not text would reach the file system as another
    // name, and two different ones could land on the same file.
    if (!CommandLineText::argumentsAreText(argc, argv))
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {QStringLiteral("tkmmaker-cli: 引数に文字として読めないバイトがあります"
                                      "（UTF-8 ではありません）。"),
                       SaveMessages::nothingCreated()});

    // Only the worksheet needs an application, for its fonts: the drill is
    // plain logic on QtCore, and making a QCoreApplication (the locale, an
    // event dispatcher) would take about a millisecond of a run that writes
    // 2 MB in twenty.  Qt is given the program's name alone: every other
    // argument is the command's own, and none of them is an option of Qt's.
    int qtArgc = 1;
    std::optional<WorksheetCommand> worksheet;
    std::unique_ptr<QCoreApplication> app;
    if (command.needsWorksheet()) {
        worksheet.emplace(WorksheetModule::load());
        app = worksheet->application(qtArgc, argv);
        // Qt's own texts, which only the sheet's printing can show, in Japanese.
        QtJapanese::install();
    }

    if (command.action == CommandLine::Action::SheetOfDrillFile)
        return worksheet->save(command.fromDrill, command.pdf);
    return makeDrill(command, worksheet ? &*worksheet : nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessSetup::prepare();
    const auto parsed = CommandLine::parse(CommandLineText::arguments(argc, argv));
    if (const auto *why = std::get_if<QString>(&parsed))
        return Report::wrongArguments(*why).print();
    const CommandLine &command = std::get<CommandLine>(parsed);

    // The command writes every text itself, none of Qt's: no translation is
    // needed, and the help and the version need no application either.
    switch (command.action) {
    case CommandLine::Action::Help:
        return Report(Report::Written, ConsoleStream::Output, {CommandLine::helpText()}).print();
    case CommandLine::Action::Version:
        return Report(Report::Written, ConsoleStream::Output,
                      {QStringLiteral("tkmmaker-cli " TKM_VERSION)})
            .print();
    case CommandLine::Action::MakeDrill:
    case CommandLine::Action::SheetOfDrillFile:
        break;
    }
    return carryOut(command, argc, argv).print();
}

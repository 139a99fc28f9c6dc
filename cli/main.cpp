// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli: the window's generation run from the command line, for many
// drills at once, for scripts, and for drills that can be made again.  It
// writes NAME.tkm exactly as the window does for the same three texts, a
// class set of them with --versions, a drill again from its 再作成コード with
// --code, and with the PDF options their worksheets (CommandLine says what it
// takes).

#include "commandline.h"
#include "commandlinetext.h"
#include "drillmaker.h"
#include "outputfiles.h"
#include "processsetup.h"
#include "qtjapanese.h"
#include "report.h"
#include "savemessages.h"
#include "sheetdrill.h"
#include "tkmversion.h"
#include "worksheetcommand.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {

// What the command asks the maker for: one drill, a class set or a drill
// from its code (which the command line has turned into the same texts).
DrillOrder orderOf(const CommandLine &command)
{
    DrillOrder order;
    order.input = {command.name, command.count, command.difficulty};
    order.options.distinctPairs = command.distinctPairs;
    order.seed = command.seed;
    order.versions = command.versions;
    order.keepContent = command.needsWorksheet();
    for (const QString &pdf : {command.pdf, command.problemsPdf, command.answersPdf})
        if (!pdf.isEmpty())
            order.otherFiles << pdf;
    return order;
}

// Which files the command writes and reads, so that none of them is written
// onto another.
OutputFiles filesOf(const CommandLine &command, const MakePlan &plan)
{
    OutputFiles files;
    files.add(QStringLiteral("読み込むドリル"), command.fromDrill);
    for (const PlannedDrill &drill : plan.drills)
        files.add(QStringLiteral("ドリル"), drill.run.fileName);
    files.add(QStringLiteral("PDF"), command.pdf);
    files.add(QStringLiteral("問題の PDF"), command.problemsPdf);
    files.add(QStringLiteral("解答の PDF"), command.answersPdf);
    return files;
}

// The drills as their worksheets show them.
QList<SheetDrill> sheetsOf(const QList<MadeDrill> &made)
{
    QList<SheetDrill> sheets;
    for (const MadeDrill &drill : made)
        sheets.append({drill.content, drill.code, drill.version, drill.versions});
    return sheets;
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

    if (command.action == CommandLine::Action::SheetOfDrillFile) {
        if (const QString clash = filesOf(command, {}).clash(); !clash.isEmpty())
            return Report::wrongArguments(clash);
    }
    const DrillMaker maker;
    const MakePlan plan = command.action == CommandLine::Action::MakeDrill
                              ? maker.plan(orderOf(command))
                              : MakePlan{};
    if (const QString clash = filesOf(command, plan).clash(); !clash.isEmpty())
        return Report::wrongArguments(clash);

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

    if (worksheet) {
        QStringList names;
        if (command.action == CommandLine::Action::SheetOfDrillFile)
            names << command.fromDrill;
        for (const PlannedDrill &drill : plan.drills)
            names << drill.run.fileName;
        if (const auto refusal = worksheet->refusal(names))
            return *refusal;
    }
    if (command.action == CommandLine::Action::SheetOfDrillFile)
        return worksheet->saveOfFile(command.fromDrill, command);

    const MakeResult made = maker.make(plan);
    Report report = Report::ofMake(made);
    // The sheets of what was made, from the drills in memory: a set that
    // stopped part-way gets the sheets of the drills it made, which are the
    // ones on the disk, and nothing else.
    if (worksheet && !made.made.isEmpty())
        report.append(worksheet->save(sheetsOf(made.made), command));
    return report;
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

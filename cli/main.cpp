// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli: the window's generation run from the command line, for many
// drills at once, for scripts, and for drills that can be made again.  It
// writes NAME.tkm exactly as the window does for the same three texts, a
// class set of them with --versions, a drill again from its 再作成コード with
// --code, and with the PDF options their worksheets (CommandLine says what it
// takes).

#include "classset.h"
#include "commandline.h"
#include "commandlinetext.h"
#include "consolewindow.h"
#include "generationrun.h"
#include "numbers.h"
#include "outputfiles.h"
#include "pdfsize.h"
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

// A drill that the command makes: its name as typed, without .tkm, and the
// seed it is drawn from (none: the clock).
struct PlannedDrill
{
    QString name;
    std::optional<quint64> seed;
    int version = 0;
};

// The one drill, or each drill of a class set, whose seeds come from the
// set's seed: the one given, or one from the clock.
QList<PlannedDrill> plannedDrills(const CommandLine &command)
{
    if (command.action == CommandLine::Action::SheetOfDrillFile)
        return {};
    if (command.versions == 0)
        return {{command.name, command.seed}};
    quint64 setSeed = 0;
    if (command.seed) {
        setSeed = *command.seed;
    } else {
        RandomSource clock;
        clock.reseed();
        setSeed = *clock.lastSeed();
    }
    QList<PlannedDrill> drills;
    for (int version = 1; version <= command.versions; ++version)
        drills.append({ClassSet::memberName(command.name, version, command.versions),
                       ClassSet::memberSeed(setSeed, version), version});
    return drills;
}

// Which files the command writes and reads, so that none of them is written
// onto another.
OutputFiles filesOf(const CommandLine &command, const QList<PlannedDrill> &drills)
{
    OutputFiles files;
    files.add(QStringLiteral("読み込むドリル"), command.fromDrill);
    for (const PlannedDrill &drill : drills)
        files.add(QStringLiteral("ドリル"), drill.name + u".tkm");
    files.add(QStringLiteral("PDF"), command.pdf);
    files.add(QStringLiteral("問題の PDF"), command.problemsPdf);
    files.add(QStringLiteral("解答の PDF"), command.answersPdf);
    return files;
}

Report makeDrills(const CommandLine &command, const QList<PlannedDrill> &planned,
                  const WorksheetCommand *worksheet)
{
    Report report;
    QList<WorksheetCommand::Drill> made;
    for (const PlannedDrill &drill : planned) {
        ConsoleWindow window(drill.name, command.count, command.difficulty);
        RandomSource source = drill.seed ? RandomSource(*drill.seed) : RandomSource();
        GenerationRun run(window, source);
        const RunResult result = run.run({.distinctPairs = command.distinctPairs});
        report.append(Report::ofRun(result));
        // A set stops at the first drill that could not be made, and no
        // worksheet is made of part of it.
        if (!result.created())
            return report;
        made.append({result.fileName,
                     RemakeCode{run.state().problemCount, run.state().difficulty,
                                command.distinctPairs, *source.lastSeed()},
                     drill.version, command.versions});
    }
    if (worksheet)
        report.append(worksheet->save(made, command));
    return report;
}

// Why a PDF of the drills planned would be more than one PDF can hold, and
// how to split it, known from the count before anything is written.
std::optional<Report> pdfTooLarge(const CommandLine &command, qsizetype drills)
{
    const std::optional<qint16> count = toInt16(numericValue(command.count));
    if (drills == 0 || !count || *count <= 0)
        return std::nullopt;
    using Parts = SheetOptions::Parts;
    for (const auto &[pdfName, parts] :
         {std::pair{command.pdf, Parts::Both}, std::pair{command.problemsPdf, Parts::Problems},
          std::pair{command.answersPdf, Parts::Answers}}) {
        SheetOptions options = command.sheet;
        options.parts = parts;
        const QString why = pdfName.isEmpty()
                                ? QString()
                                : PdfSize::problem(QList<qsizetype>(drills, *count), options);
        if (!why.isEmpty())
            return Report(Report::NotWritten, ConsoleStream::Error,
                          {SaveMessages::notCreated(SheetOptions::pdfNamed(pdfName, parts)), why,
                           SaveMessages::nothingCreated()});
    }
    return std::nullopt;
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

    const QList<PlannedDrill> planned = plannedDrills(command);
    if (const QString clash = filesOf(command, planned).clash(); !clash.isEmpty())
        return Report::wrongArguments(clash);
    if (auto tooLarge = pdfTooLarge(command, planned.size()))
        return *tooLarge;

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
        for (const PlannedDrill &drill : planned)
            names << drill.name + u".tkm";
        if (const auto refusal = worksheet->refusal(names))
            return *refusal;
    }
    if (command.action == CommandLine::Action::SheetOfDrillFile)
        return worksheet->save({{command.fromDrill}}, command);
    return makeDrills(command, planned, worksheet ? &*worksheet : nullptr);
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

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
#include "numbers.h"
#include "outputfiles.h"
#include "pdfsize.h"
#include "processsetup.h"
#include "qtjapanese.h"
#include "report.h"
#include "savemessages.h"
#include "sheetdrill.h"
#include "tkmversion.h"
#include "worksheetcommand.h"

#include <QCoreApplication>

#include <memory>
#include <new>
#include <optional>

namespace {

// What the command asks the maker for: one drill, a class set or a drill
// from its code (which the command line has turned into the same texts).
DrillOrder orderOf(const CommandLine &command)
{
    DrillOrder order;
    order.input = {command.name, command.count, command.difficulty};
    order.options.distinctPairs = command.distinctPairs;
    order.options.drill = command.drill;
    order.seed = command.seed;
    order.versions = command.versions;
    order.keepContent = command.needsWorksheet();
    // A set's sheets make each drill again as its pages are painted: no set
    // is held whole.
    order.keepMade = command.versions == 0;
    // The PDFs, with the room that they can take at most beside the drills.
    const std::optional<qint16> count = toInt16(numericValue(command.count));
    const QList<qsizetype> problems(std::max(command.versions, 1),
                                    count && *count > 0 ? *count : 0);
    using Parts = SheetOptions::Parts;
    for (const auto &[pdf, parts] :
         {std::pair{command.pdf, Parts::Both}, std::pair{command.problemsPdf, Parts::Problems},
          std::pair{command.answersPdf, Parts::Answers}}) {
        if (pdf.isEmpty())
            continue;
        SheetOptions options = command.sheet;
        options.parts = parts;
        order.otherFiles << DrillOrder::OtherFile(pdf, PdfSize::estimate(problems, options));
    }
    return order;
}

// Which files the command writes and reads, so that none of them is written
// onto another.
OutputFiles filesOf(const CommandLine &command, const MakePlan &plan)
{
    OutputFiles files;
    files.add(QStringLiteral("読み込むドリル"), command.fromDrill, OutputFiles::Use::Read);
    for (const PlannedDrill &drill : plan.drills)
        files.add(QStringLiteral("ドリル"), drill.run.fileName);
    files.add(QStringLiteral("PDF"), command.pdf);
    files.add(QStringLiteral("問題の PDF"), command.problemsPdf);
    files.add(QStringLiteral("解答の PDF"), command.answersPdf);
    return files;
}

// The drills as their worksheets show them, handed over one at a time: with
// the content the maker kept, or made again from its code.
SheetDrills sheetsOf(const DrillMaker &maker, const MakeResult &result, bool kept)
{
    return {int(result.made.size()), [&maker, &result, kept](int index) {
                const MadeDrill &drill = result.made[index];
                return SheetDrill{kept ? drill.content : maker.contentOf(drill), drill.code,
                                  drill.version, drill.versions, drill.fingerprint};
            }};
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
    if (auto tooLarge = pdfTooLarge(command, plan.drills.size()))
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
    // stopped part-way gets the sheets of the drills it made, and no sheet
    // of the drills that these replaced is left.
    if (worksheet && !made.made.isEmpty())
        report.append(worksheet->save(sheetsOf(maker, made, plan.keepMade), command,
                                      command.versions > 0 ? WorksheetCommand::Drills::OfASet
                                                           : WorksheetCommand::Drills::One));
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
    try {
        return carryOut(command, argc, argv).print();
    } catch (const std::bad_alloc &) {
        // Whatever was saved was saved whole; what was not, was not begun.
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {QStringLiteral("tkmmaker-cli: メモリが足りないため、途中で終了しました。")})
            .print();
    }
}

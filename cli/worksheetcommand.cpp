// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetcommand.h"

#include "commandline.h"
#include "drillfilereader.h"
#include "drilltexts.h"
#include "pdfsize.h"
#include "safefile.h"
#include "savemessages.h"
#include "sheetdrill.h"
#include "worksheetplatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <new>

using namespace Qt::StringLiterals;

namespace {

const QString tooLittleMemory = u"メモリが足りないため、PDF を作成できません。"_s;

} // namespace

// Reads drill files back from the disk and has the loaded module paint them into up to three PDFs,
// with problems returned as a Report. application() comes first: it stores the reason that
// refusal() reads, and the module needs its application for the fonts. save() gathers the drills
// and hands them to write(), which paints and stores each PDF. A module that could not be loaded
// travels along as the text in m_module until write() reports it.
WorksheetCommand::WorksheetCommand(Module module) : m_module(std::move(module)) {}

std::unique_ptr<QCoreApplication> WorksheetCommand::application(int &argc, char **argv)
{
    // No GLib main loop: the command has no events to wait for, and GLib
    // ends the program where an allocation of its own fails (ulimit -v),
    // before anything could be said; Qt's own dispatcher needs no such memory.
    qputenv("QT_NO_GLIB", "1");
    if (const auto *module = std::get_if<WorksheetModule>(&m_module)) {
        m_qtCannotStart = WorksheetPlatform::whyQtCannotStart();
        if (m_qtCannotStart.isEmpty()) {
            try {
                return module->createApplication(argc, argv);
            } catch (const std::bad_alloc &) {
                m_qtCannotStart = tooLittleMemory;
            }
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

std::optional<Report> WorksheetCommand::refusal(const QStringList &drillFileNames) const
{
    // Said before the drill is written, which would otherwise stand alone.
    const auto *module = std::get_if<WorksheetModule>(&m_module);
    if (!module)
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {std::get<QString>(m_module), SaveMessages::nothingCreated()});
    QString why = m_qtCannotStart;
    if (why.isEmpty())
        try {
            // The sheets' texts as far as they are known before the drills are:
            // the title and the names.
            QList<SheetDrill> drills;
            for (const QString &fileName : drillFileNames) {
                SheetDrill drill;
                drill.content.title = QStringView(DrillTexts::headerText(2)).toString();
                drill.content.fileName = QFileInfo(fileName).fileName();
                drills << drill;
            }
            why = module->glyphProblem(drills);
        } catch (const std::bad_alloc &) {
            why = tooLittleMemory;
        }
    if (why.isEmpty())
        return std::nullopt;
    return Report(Report::NotWritten, ConsoleStream::Error, {why, SaveMessages::nothingCreated()});
}

Report WorksheetCommand::saveOfFile(const QString &fileName, const CommandLine &command) const
{
    const DrillFileReader::Result read = DrillFileReader::readFile(fileName);
    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&read))
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {fileName + u" を読めませんでした。"_s, refusal->message(),
                       SaveMessages::nothingCreated()});
    return save(SheetDrills::of({SheetDrill{std::get<DrillContent>(read)}}), command);
}

Report WorksheetCommand::save(const SheetDrills &drills, const CommandLine &command,
                              Drills which) const
{
    using Parts = SheetOptions::Parts;
    const QList<std::pair<QString, Parts>> documents = {
        {command.pdf, Parts::Both},
        {command.problemsPdf, Parts::Problems},
        {command.answersPdf, Parts::Answers},
    };
    Report report;
    for (const auto &[pdfName, parts] : documents) {
        if (pdfName.isEmpty())
            continue;
        const QString what = SheetOptions::pdfNamed(pdfName, parts);
        const auto *module = std::get_if<WorksheetModule>(&m_module);
        if (!module) {
            report.append(Report(Report::NotWritten, ConsoleStream::Error,
                                 {SaveMessages::notCreated(what), std::get<QString>(m_module)}));
            continue;
        }
        SheetOptions options = command.sheet;
        options.parts = parts;
        // Page by page into the file, which takes its place only when whole.
        SafeFile file(pdfName);
        PdfOutcome outcome = PdfOutcome::SinkFailed;
        bool outOfMemory = false;
        if (file.open()) {
            try {
                outcome = module->writePdf(drills, options, file);
            } catch (const std::bad_alloc &) {
                outOfMemory = true;
            }
        }
        if (outOfMemory || outcome != PdfOutcome::Written || !file.commit()) {
            // The file's own reason when the disk refused it; else the PDF's.
            QStringList lines =
                file.failure() ? SaveMessages::failed(what, *file.failure())
                : outOfMemory
                    ? QStringList{SaveMessages::notCreated(what), PdfSize::tooLittleMemory()}
                : outcome == PdfOutcome::TooLarge
                    ? QStringList{SaveMessages::notCreated(what), PdfSize::tooLarge()}
                    : QStringList{SaveMessages::notCreated(what), u"PDF を描けませんでした。"_s};
            if (which == Drills::OfASet && QFileInfo(pdfName).isFile()) {
                // The set's drills are new and the old PDF is of the drills
                // they replaced: it would describe another set.
                if (!lines.isEmpty() && lines.last() == SaveMessages::oldFileKept())
                    lines.removeLast();
                lines
                    << (QFile::remove(pdfName)
                            ? u"前の %1 は、置き換えたドリルのものだったので削除しました。"_s.arg(
                                  pdfName)
                            : u"前の %1 は、置き換えたドリルのものです（削除できませんでした）。"_s
                                  .arg(pdfName));
            }
            report.append(Report(Report::NotWritten, ConsoleStream::Error, lines));
            continue;
        }
        const SaveResult &saved = file.result();
        report.append(
            Report(Report::Written, ConsoleStream::Output, {SaveMessages::created(what)}));
        // Written, but in place of the old file, or perhaps not for good.
        if (!saved.notes().isEmpty())
            report.append(Report(Report::Written, ConsoleStream::Error, saved.notes()));
    }
    return report;
}

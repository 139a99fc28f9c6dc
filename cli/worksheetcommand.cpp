// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetcommand.h"

#include "commandline.h"
#include "drillfilereader.h"
#include "drilltexts.h"
#include "safefile.h"
#include "savemessages.h"
#include "sheetdrill.h"
#include "worksheetplatform.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

WorksheetCommand::WorksheetCommand(Module module) : m_module(std::move(module)) {}

std::unique_ptr<QCoreApplication> WorksheetCommand::application(int &argc, char **argv)
{
    if (const auto *module = std::get_if<WorksheetModule>(&m_module)) {
        m_qtCannotStart = WorksheetPlatform::whyQtCannotStart();
        if (m_qtCannotStart.isEmpty())
            return module->createApplication(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

std::optional<Report> WorksheetCommand::refusal(const QStringList &drillFileNames) const
{
    const auto *module = std::get_if<WorksheetModule>(&m_module);
    if (!module)
        return std::nullopt;
    QString why = m_qtCannotStart;
    if (why.isEmpty()) {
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
    return save({{std::get<DrillContent>(read)}}, command);
}

Report WorksheetCommand::save(const QList<SheetDrill> &drills, const CommandLine &command) const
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
        const QByteArray pdf = module->pdf(drills, options);
        if (pdf.isEmpty()) {
            report.append(Report(Report::NotWritten, ConsoleStream::Error,
                                 {SaveMessages::notCreated(what), u"PDF を描けませんでした。"_s}));
            continue;
        }
        const SaveResult saved = SafeFile::save(pdfName, pdf);
        if (saved.failure) {
            report.append(Report(Report::NotWritten, ConsoleStream::Error,
                                 SaveMessages::failed(what, *saved.failure)));
            continue;
        }
        report.append(
            Report(Report::Written, ConsoleStream::Output, {SaveMessages::created(what)}));
        // Written, but in place of the old file, or perhaps not for good.
        if (!saved.notes().isEmpty())
            report.append(Report(Report::Written, ConsoleStream::Error, saved.notes()));
    }
    return report;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetcommand.h"

#include "drillfilereader.h"
#include "safefile.h"
#include "savemessages.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

WorksheetCommand::WorksheetCommand(Module module) : m_module(std::move(module)) {}

std::unique_ptr<QCoreApplication> WorksheetCommand::application(int &argc, char **argv) const
{
    if (const auto *module = std::get_if<WorksheetModule>(&m_module))
        return module->createApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

Report WorksheetCommand::save(const QString &drillFileName, const QString &pdfName) const
{
    const DrillFileReader::Result read = DrillFileReader::readFile(drillFileName);
    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&read))
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {drillFileName + u" を読めませんでした。"_s, refusal->message(),
                       SaveMessages::nothingCreated()});
    return write(std::get<DrillContent>(read), pdfName);
}

Report WorksheetCommand::write(const DrillContent &drill, const QString &pdfName) const
{
    const QString what = pdfName + u" (問題と解答の PDF)"_s;
    const auto *module = std::get_if<WorksheetModule>(&m_module);
    if (!module)
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {SaveMessages::notCreated(what), std::get<QString>(m_module)});
    const QByteArray pdf = module->pdf(drill);
    if (pdf.isEmpty())
        return Report(Report::NotWritten, ConsoleStream::Error,
                      {SaveMessages::notCreated(what), u"PDF を描けませんでした。"_s});
    const SaveResult saved = SafeFile::save(pdfName, pdf);
    if (saved.failure)
        return Report(Report::NotWritten, ConsoleStream::Error,
                      SaveMessages::failed(what, *saved.failure));
    Report report(Report::Written, ConsoleStream::Output, {SaveMessages::created(what)});
    // Written, but in place of the old file, or perhaps not for good.
    if (!saved.notes().isEmpty())
        report.append(Report(Report::Written, ConsoleStream::Error, saved.notes()));
    return report;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetcommand.h"

#include "drillfilereader.h"
#include "safefile.h"
#include "worksheetmodule.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// What application() found, for the PDF made after the arguments are read.
std::optional<WorksheetModule> loadedModule;
QString moduleMissing;

} // namespace

std::unique_ptr<QCoreApplication> WorksheetCommand::application(int &argc, char **argv)
{
    // Before the application exists nothing parses the arguments, and the
    // kind of application must be chosen now: a look for the option is enough.
    const bool pdf = std::any_of(argv + 1, argv + argc, [](const char *argument) {
        return std::strcmp(argument, "--pdf") == 0 || std::strncmp(argument, "--pdf=", 6) == 0;
    });
    if (pdf) {
        auto loaded = WorksheetModule::load();
        if (auto *module = std::get_if<WorksheetModule>(&loaded)) {
            loadedModule = *module;
            return module->createApplication(argc, argv);
        }
        // Said once the arguments are known to be right.
        moduleMissing = std::get<QString>(loaded);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

WorksheetCommand::WorksheetCommand(QCommandLineParser &parser)
    : m_parser(parser), m_pdfOption(u"pdf"_s,
                                    u"ドリルの問題と解答を印刷できる PDF にして FILE に保存します"
                                    u"（拡張子は自動では付きません）。"_s,
                                    u"FILE"_s),
      m_fromOption(u"from"_s,
                   u"新しいドリルを作らずに、今あるドリルのファイル DRILL.tkm の PDF を"
                   u"作ります。--pdf と一緒に使います。"_s,
                   u"DRILL.tkm"_s)
{
    m_parser.addOption(m_pdfOption);
    m_parser.addOption(m_fromOption);
}

bool WorksheetCommand::wanted() const
{
    return m_parser.isSet(m_pdfOption);
}

bool WorksheetCommand::fromDrillFile() const
{
    return m_parser.isSet(m_fromOption);
}

std::optional<QString> WorksheetCommand::argumentError() const
{
    if (wanted() && m_parser.value(m_pdfOption).isEmpty())
        return u"--pdf には PDF のファイル名を指定してください。"_s;
    if (!fromDrillFile())
        return std::nullopt;
    if (!wanted())
        return u"--from には --pdf FILE も指定してください。"_s;
    const QStringList given = m_parser.optionNames();
    const bool othersGiven = std::any_of(given.begin(), given.end(), [](const QString &name) {
        return name != u"pdf"_s && name != u"from"_s;
    });
    if (othersGiven || !m_parser.positionalArguments().isEmpty())
        return u"--from と一緒に NAME COUNT DIFFICULTY や --seed、--distinct は指定できません。"_s;
    return std::nullopt;
}

WorksheetCommand::Outcome WorksheetCommand::writeForDrillWritten(const QString &drillFileName) const
{
    return readAndWrite(drillFileName);
}

WorksheetCommand::Outcome WorksheetCommand::writeFromDrillFile() const
{
    return readAndWrite(m_parser.value(m_fromOption));
}

WorksheetCommand::Outcome WorksheetCommand::readAndWrite(const QString &drillFileName) const
{
    const DrillFileReader::Result read = DrillFileReader::readFile(drillFileName);
    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&read))
        return {false,
                {drillFileName + u" を読めませんでした。"_s, refusal->message(),
                 u"PDF は作成していません。"_s}};
    return write(std::get<DrillContent>(read));
}

WorksheetCommand::Outcome WorksheetCommand::write(const DrillContent &drill) const
{
    const QString pdfName = m_parser.value(m_pdfOption);
    const QString notMade = pdfName + u" を作成できませんでした。"_s;
    if (!loadedModule)
        return {false, {notMade, moduleMissing}};
    const QByteArray pdf = loadedModule->pdf(drill);
    if (pdf.isEmpty())
        return {false, {notMade, u"PDF を描けませんでした。"_s}};
    if (const auto failure = SafeFile::save(pdfName, pdf)) {
        QStringList lines = {notMade, failure->reason};
        if (failure->oldFileKept)
            lines << u"前の PDF はそのまま残っています。"_s;
        return {false, lines};
    }
    return {true, {pdfName + u" (問題と解答の PDF)を作成しました。"_s}};
}

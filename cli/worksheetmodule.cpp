// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetmodule.h"

#include "sheetdrill.h"
#include "sheetoptions.h"
#include "worksheetplatform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

using namespace Qt::StringLiterals;

std::variant<WorksheetModule, QString> WorksheetModule::load()
{
    bool unloadable = false;
    for (const QString &candidate : WorksheetPlatform::moduleCandidates()) {
        // The object goes at the end of this block, and the library stays
        // loaded (QLibrary unloads only when told): the application it makes
        // lives until the end of the program, and QtGui with it.
        QLibrary library(candidate);
        const auto createApplication =
            reinterpret_cast<CreateApplication>(library.resolve(createApplicationSymbol));
        const auto glyphProblem =
            reinterpret_cast<GlyphProblem>(library.resolve(glyphProblemSymbol));
        const auto writePdf = reinterpret_cast<WritePdf>(library.resolve(writePdfSymbol));
        if (createApplication && glyphProblem && writePdf)
            return WorksheetModule(createApplication, glyphProblem, writePdf);
        if (library.isLoaded())
            library.unload(); // a file of that name that is not the module
        else
            unloadable = unloadable || QFileInfo::exists(candidate);
    }
    // There, but the loader could not map it: as a rule too little memory
    // (ulimit -v).
    if (unloadable)
        return u"PDF を作るための部品 tkmmaker-worksheet を読み込めませんでした。"
               u"メモリが足りないか、部品が壊れています。"_s;
    return u"PDF を作るための部品 tkmmaker-worksheet が見つかりません。"
           u"tkmMaker をインストールし直してください。"_s;
}

WorksheetModule::WorksheetModule(CreateApplication createApplication, GlyphProblem glyphProblem,
                                 WritePdf writePdf)
    : m_createApplication(createApplication), m_glyphProblem(glyphProblem), m_writePdf(writePdf)
{
}

std::unique_ptr<QCoreApplication> WorksheetModule::createApplication(int &argc, char **argv) const
{
    return std::unique_ptr<QCoreApplication>(m_createApplication(argc, argv));
}

QString WorksheetModule::glyphProblem(const QList<SheetDrill> &drills) const
{
    QString problem;
    m_glyphProblem(drills, problem);
    return problem;
}

PdfOutcome WorksheetModule::writePdf(const SheetDrills &drills, const SheetOptions &options,
                                     ByteSink &sink) const
{
    return m_writePdf(drills, options, sink);
}

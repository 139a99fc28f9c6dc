// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry points of the tkmmaker-worksheet module, which WorksheetModule
// loads: all that tkmmaker-cli needs of QtGui.

#include "worksheet.h"
#include "worksheetmodule.h"
#include "worksheetplatform.h"

#include <QGuiApplication>

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler otherMessages = nullptr;

// Qt looks into the session's runtime folder while it starts a platform, and
// warns where there is none and none can be made (a root shell, a cron job,
// a /tmp that may not be written): a script would take the line for an
// error of the command.  The sheet needs no runtime folder.
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message)
{
    if (!message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        otherMessages(type, context, message);
}

} // namespace

extern "C" Q_DECL_EXPORT QCoreApplication *tkmWorksheetCreateApplication(int &argc, char **argv)
{
    WorksheetPlatform::chooseQtPlatform();
    std::unique_ptr<QObject> runtimeFolder = WorksheetPlatform::runtimeFolder();
    otherMessages = qInstallMessageHandler(withoutRuntimeFolderWarning);
    auto *application = new QGuiApplication(argc, argv);
    qInstallMessageHandler(otherMessages);
    // Removed with the application, after everything of Qt's has ended.
    if (runtimeFolder)
        runtimeFolder.release()->setParent(application);
    return application;
}

extern "C" Q_DECL_EXPORT void tkmWorksheetGlyphProblem(const QList<SheetDrill> &drills,
                                                       QString &problem)
{
    problem = Worksheet(drills, SheetOptions{}).glyphProblem();
}

extern "C" Q_DECL_EXPORT PdfOutcome tkmWorksheetWritePdf(const SheetDrills &drills,
                                                         const SheetOptions &options,
                                                         ByteSink &sink)
{
    return Worksheet(drills, options).writePdf(sink);
}

static_assert(
    std::is_same_v<decltype(&tkmWorksheetCreateApplication), WorksheetModule::CreateApplication>);
static_assert(std::is_same_v<decltype(&tkmWorksheetGlyphProblem), WorksheetModule::GlyphProblem>);
static_assert(std::is_same_v<decltype(&tkmWorksheetWritePdf), WorksheetModule::WritePdf>);

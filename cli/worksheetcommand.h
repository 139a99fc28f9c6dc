// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report.h"
#include "worksheetmodule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

class QCoreApplication;
struct CommandLine;
struct SheetDrill;

// The worksheet part of tkmmaker-cli: the PDFs of drills, either those the
// maker has just made (one, or each of a class set), from their content in
// memory, or an existing file (--from DRILL.tkm), read as the drill program
// would read it.  Each PDF is saved as the drill is: atomically, an old PDF
// of that name kept whole when the new one cannot be written.
class WorksheetCommand
{
public:
    // The module that paints the sheet, or why it could not be loaded: said
    // once the drill has been written, as the drill needs no module.
    using Module = std::variant<WorksheetModule, QString>;

    explicit WorksheetCommand(Module module);

    // The application that the sheet's fonts need: the module's
    // QGuiApplication, on a platform that needs no display; a
    // QCoreApplication when the module is missing or Qt could not start it.
    std::unique_ptr<QCoreApplication> application(int &argc, char **argv);

    // Why no sheet can be made for drills of these file names, asked before
    // any file is written: Qt cannot start here, or the face cannot draw a
    // character of the sheet.  None when it can, or when the module is
    // missing (which is said after the drill, as the drill needs no module).
    std::optional<Report> refusal(const QStringList &drillFileNames) const;

    // The worksheets of drills just made, from their content in memory,
    // saved where the command says.
    Report save(const QList<SheetDrill> &drills, const CommandLine &command) const;
    // The worksheets of an existing drill file, read as the drill program
    // would read it.
    Report saveOfFile(const QString &fileName, const CommandLine &command) const;

private:
    Module m_module;
    QString m_qtCannotStart;
};

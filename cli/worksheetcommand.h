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
struct SheetDrills;

// The worksheet part of tkmmaker-cli: the PDFs of drills, either those the
// maker has just made (one, or each of a class set), from their content in
// memory, or an existing file (--from DRILL.tkm), read as the drill program
// would read it.  Each PDF is saved as the drill is: atomically, an old PDF
// of that name kept whole when the new one cannot be written.
class WorksheetCommand
{
public:
    // The module that paints the sheet, or why it could not be loaded.
    using Module = std::variant<WorksheetModule, QString>;

    explicit WorksheetCommand(Module module);

    // The application that the sheet's fonts need: the module's
    // QGuiApplication, on a platform that needs no display; a
    // QCoreApplication when the module is missing or Qt could not start it.
    std::unique_ptr<QCoreApplication> application(int &argc, char **argv);

    // Why no sheet can be made for drills of these file names, asked before
    // any file is written: the module is missing, Qt cannot start here, the
    // face cannot draw a character of the sheet, or there is too little
    // memory for any of it.  None when it can.
    std::optional<Report> refusal(const QStringList &drillFileNames) const;

    // What a sheet is of: one drill, or a class set (whole, or the drills it
    // made before it stopped).  A PDF of a set that cannot be saved leaves
    // no old PDF of its name, which would describe the drills that the new
    // ones replaced, and print keys that belong to no drill on the disk.
    enum class Drills { One, OfASet };

    // The worksheets of drills just made, each handed over when its pages
    // are painted (from memory, or made again from its code), saved where
    // the command says.
    Report save(const SheetDrills &drills, const CommandLine &command,
                Drills which = Drills::One) const;
    // The worksheets of an existing drill file, read as the drill program
    // would read it.
    Report saveOfFile(const QString &fileName, const CommandLine &command) const;

private:
    Module m_module;
    QString m_qtCannotStart;
};

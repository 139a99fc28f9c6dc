// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remakecode.h"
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

// The worksheet part of tkmmaker-cli: the PDFs of drill files, either those
// the run has just written (one, or each of a class set) or an existing one
// (--from DRILL.tkm).  The drills are read back from the disk as the drill
// program would read them, and each PDF is saved as the drill is:
// atomically, an old PDF of that name kept whole when the new one cannot be
// written.
class WorksheetCommand
{
public:
    // The module that paints the sheet, or why it could not be loaded.
    using Module = std::variant<WorksheetModule, QString>;

    // A drill file to make the sheet of, and what its pages say of it.
    struct Drill
    {
        QString fileName;
        std::optional<RemakeCode> code{}; // known for a drill that was just made
        int version = 0;                  // from 1 within a class set of `versions`
        int versions = 0;
    };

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

    // The worksheets of the drill files, saved where the command says.
    Report save(const QList<Drill> &drills, const CommandLine &command) const;

private:
    Report write(const QList<SheetDrill> &drills, const CommandLine &command) const;

    Module m_module;
    QString m_qtCannotStart;
};

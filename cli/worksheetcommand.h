// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report.h"
#include "worksheetmodule.h"

#include <QString>

#include <memory>
#include <variant>

class QCoreApplication;
struct DrillContent;

// The worksheet part of tkmmaker-cli: the PDF of a drill file, either the one
// the run has just written (--pdf FILE NAME COUNT DIFFICULTY) or an existing
// one (--pdf FILE --from DRILL.tkm).  The drill is read back from the disk as
// the drill program would read it, and the PDF saved as the drill is:
// atomically, an old PDF of that name kept whole when the new one cannot be
// written.
class WorksheetCommand
{
public:
    // The module that paints the sheet, or why it could not be loaded: said
    // once the drill has been written, as the drill needs no module.
    using Module = std::variant<WorksheetModule, QString>;

    explicit WorksheetCommand(Module module);

    // The application that the sheet's fonts need: the module's
    // QGuiApplication, on a platform that needs no display; a
    // QCoreApplication when the module is missing.
    std::unique_ptr<QCoreApplication> application(int &argc, char **argv) const;

    // The worksheet of the drill file drillFileName, saved as pdfName.
    Report save(const QString &drillFileName, const QString &pdfName) const;

private:
    Report write(const DrillContent &drill, const QString &pdfName) const;

    Module m_module;
};

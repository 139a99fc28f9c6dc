// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>

class QCoreApplication;
struct DrillContent;

// The part of tkmmaker-cli that needs QtGui: the application that fonts need
// and the painting of the PDF.  It is a module of its own, tkmmaker-worksheet,
// that the command loads only when it makes a PDF: linked into the command,
// QtGui and the libraries under it would slow the start of every plain run to
// about twice its time.
class WorksheetModule
{
public:
    // The module's entry points (worksheetentry.cpp), found by these names.
    using CreateApplication = QCoreApplication *(*)(int &argc, char **argv);
    using Pdf = bool (*)(const DrillContent &drill, QByteArray &pdf);
    static constexpr char createApplicationSymbol[] = "tkmWorksheetCreateApplication";
    static constexpr char pdfSymbol[] = "tkmWorksheetPdf";

    // The module from beside the command (the build tree, Windows), or from
    // where it is installed on Linux; otherwise why not, in Japanese.
    static std::variant<WorksheetModule, QString> load();

    // A QGuiApplication on a platform that needs no display.
    std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv) const;

    // The worksheet of the drill as a PDF; empty when it could not be painted.
    QByteArray pdf(const DrillContent &drill) const;

private:
    WorksheetModule(CreateApplication createApplication, Pdf pdf);

    CreateApplication m_createApplication;
    Pdf m_pdf;
};

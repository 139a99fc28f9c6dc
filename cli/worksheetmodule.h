// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pdfoutcome.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

class ByteSink;
class QCoreApplication;
struct SheetDrill;
struct SheetDrills;
struct SheetOptions;

// The part of tkmmaker-cli that needs QtGui: the application that fonts need,
// the check that the face can draw every character of a sheet, and the
// painting of the PDF.  It is a module of its own, tkmmaker-worksheet, that
// the command loads only when it makes a PDF: linked into the command, QtGui
// and the libraries under it would slow the start of every plain run to
// about twice its time.
class WorksheetModule
{
public:
    // The module's entry points (worksheetentry.cpp), found by these names.
    using CreateApplication = QCoreApplication *(*)(int &argc, char **argv);
    using GlyphProblem = void (*)(const QList<SheetDrill> &drills, QString &problem);
    using WritePdf = PdfOutcome (*)(const SheetDrills &drills, const SheetOptions &options,
                                    ByteSink &sink);
    static constexpr char createApplicationSymbol[] = "tkmWorksheetCreateApplication";
    static constexpr char glyphProblemSymbol[] = "tkmWorksheetGlyphProblem";
    static constexpr char writePdfSymbol[] = "tkmWorksheetWritePdf";

    // The module from beside the command (the build tree, Windows), or from
    // where it is installed on Linux; otherwise why not, in Japanese.
    static std::variant<WorksheetModule, QString> load();

    // A QGuiApplication on a platform that needs no display.
    std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv) const;

    // Why the face cannot draw the sheets of these drills, in Japanese;
    // empty when it can.
    QString glyphProblem(const QList<SheetDrill> &drills) const;

    // The worksheet of the drills as a PDF, handed to `sink` page by page,
    // the drills asked for one at a time.
    PdfOutcome writePdf(const SheetDrills &drills, const SheetOptions &options,
                        ByteSink &sink) const;

private:
    WorksheetModule(CreateApplication createApplication, GlyphProblem glyphProblem,
                    WritePdf writePdf);

    CreateApplication m_createApplication;
    GlyphProblem m_glyphProblem;
    WritePdf m_writePdf;
};

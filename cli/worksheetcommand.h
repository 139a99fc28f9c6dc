// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCommandLineParser;
class QCoreApplication;
struct DrillContent;

// The worksheet part of tkmmaker-cli:
//
//   tkmmaker-cli [--seed N] [--distinct] --pdf FILE NAME COUNT DIFFICULTY
//       writes the drill, then the worksheet of that drill as FILE;
//   tkmmaker-cli --pdf FILE --from DRILL.tkm
//       writes the worksheet of an existing drill and no drill.
//
// The PDF is saved as the drill is: atomically, an old PDF of that name kept
// whole when the new one cannot be written.
class WorksheetCommand
{
public:
    // What the command says when it is done: to standard output when it
    // wrote the PDF, to standard error with exit status 1 when it did not.
    struct Outcome
    {
        bool written = false;
        QStringList lines;
    };

    // The application for these arguments.  With --pdf it is the
    // QGuiApplication of WorksheetModule, as the fonts of the sheet need one,
    // on a platform that needs no display; without, a QCoreApplication, and
    // nothing of QtGui is loaded.
    static std::unique_ptr<QCoreApplication> application(int &argc, char **argv);

    // Adds --pdf and --from to the parser, which must outlive the command.
    explicit WorksheetCommand(QCommandLineParser &parser);

    bool wanted() const;
    bool fromDrillFile() const;

    // Why the options given do not go together, for exit status 2.
    std::optional<QString> argumentError() const;

    // The worksheet of the drill that the run has just written as
    // drillFileName, read back from the disk.
    Outcome writeForDrillWritten(const QString &drillFileName) const;
    // The worksheet of the drill named by --from.
    Outcome writeFromDrillFile() const;

private:
    Outcome readAndWrite(const QString &drillFileName) const;
    Outcome write(const DrillContent &drill) const;

    QCommandLineParser &m_parser;
    QCommandLineOption m_pdfOption;
    QCommandLineOption m_fromOption;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "consoleoutput.h"

#include <QList>
#include <QString>
#include <QStringList>

struct MakeResult;
struct RunResult;

// What the command says, line by line with the stream each line goes to, and
// the exit status it ends with: 0 written, 1 refused or not written, 2 wrong
// arguments.
class Report
{
public:
    enum Status { Written = 0, NotWritten = 1, WrongArguments = 2 };

    struct Line
    {
        ConsoleStream stream;
        QString text;
    };

    Report() = default;
    Report(Status status, ConsoleStream stream, const QStringList &lines);

    // The lines of a run that concern the command line (not the window's
    // hints about its buttons): what became of the drill on standard output
    // when it was made, everything else on standard error.
    static Report ofRun(const RunResult &result);
    // The lines of what the maker made: each drill's run, and for a class
    // set that stopped part-way which of its drills were made and which not.
    static Report ofMake(const MakeResult &result);
    // Why the arguments are wrong, and where the help is.
    static Report wrongArguments(const QString &why);

    // The later report's lines after these; the worse of the two statuses.
    void append(const Report &later);

    Status status() const { return m_status; }
    const QList<Line> &lines() const { return m_lines; }

    // Writes every line; the exit status.
    int print() const;

private:
    Status m_status = Written;
    QList<Line> m_lines;
};

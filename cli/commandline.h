// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"
#include "remakecode.h"
#include "sheetoptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the arguments of tkmmaker-cli ask for, read once, before any Qt
// application exists (whether one is needed, and which, depends on them):
//
//   tkmmaker-cli [--seed N] [--distinct] [kind] [PDF options] NAME COUNT DIFFICULTY
//   tkmmaker-cli [--seed N] [--distinct] [kind] [PDF options] --versions N NAME COUNT DIFFICULTY
//   tkmmaker-cli [PDF options] --code CODE NAME
//   tkmmaker-cli PDF options --from DRILL.tkm
//
// The kind of drill: --kind KIND, --terms N, --signs SIGNS, --with-zero.
// The PDF options: --pdf FILE (the sheet and its key), --problems-pdf FILE,
// --answers-pdf FILE, alone or together, and how the sheet is laid out:
// --per-page N, --paper SIZE, --compact-key, --single-sided, --title TITLE,
// --hint, --signed-answers.
//
// Options go before NAME, so that the -3 of "drill1 5 -3" is a number.
// Every option is written "--pdf FILE" or "--pdf=FILE"; an option given
// twice is refused rather than one of the two taken.
struct CommandLine
{
    enum class Action {
        Help,
        Version,
        MakeDrill,        // NAME COUNT DIFFICULTY or --code CODE NAME, or a class set
        SheetOfDrillFile, // --from DRILL.tkm
    };

    Action action = Action::MakeDrill;

    // MakeDrill: the three texts, as the window's boxes would hold them;
    // with --code the count and the difficulty of the code, as text.
    QString name;
    QString count;
    QString difficulty;
    std::optional<quint64> seed;
    bool distinctPairs = false;
    DrillOptions drill;             // --kind and its options; with --code, the code's
    std::optional<RemakeCode> code; // --code: the drill to make again
    int versions = 0;               // --versions: a class set of that many; 0 for one drill

    // Where the worksheets go, empty for none: both parts, the sheet alone,
    // the key alone; how they are laid out; and for SheetOfDrillFile the
    // drill that they are made from.
    QString pdf;
    QString problemsPdf;
    QString answersPdf;
    SheetOptions sheet;
    QString fromDrill;

    // The worksheet module, and with it QtGui, is loaded only for a PDF.
    bool needsWorksheet() const
    {
        return !pdf.isEmpty() || !problemsPdf.isEmpty() || !answersPdf.isEmpty();
    }

    // The arguments without the program's name; why they are wrong, in
    // Japanese, for exit status 2.
    static std::variant<CommandLine, QString> parse(const QStringList &arguments);

    // The whole of --help.
    static QString helpText();
};

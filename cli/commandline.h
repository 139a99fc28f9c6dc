// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the arguments of tkmmaker-cli ask for, read once, before any Qt
// application exists (whether one is needed, and which, depends on them):
//
//   tkmmaker-cli [--seed N] [--distinct] [--pdf FILE] NAME COUNT DIFFICULTY
//   tkmmaker-cli --pdf FILE --from DRILL.tkm
//
// Options go before NAME, so that the -3 of "drill1 5 -3" is a number.
// Every option is written "--pdf FILE" or "--pdf=FILE"; an option given
// twice is refused rather than one of the two taken.
struct CommandLine
{
    enum class Action {
        Help,
        Version,
        MakeDrill,        // NAME COUNT DIFFICULTY, and its worksheet with --pdf
        SheetOfDrillFile, // --pdf FILE --from DRILL.tkm
    };

    Action action = Action::MakeDrill;

    // MakeDrill: the three texts, as the window's boxes would hold them.
    QString name;
    QString count;
    QString difficulty;
    std::optional<quint64> seed;
    bool distinctPairs = false;

    // Where the worksheet goes (--pdf), empty for none, and for
    // SheetOfDrillFile the drill that it is made from.
    QString pdf;
    QString fromDrill;

    // The worksheet module, and with it QtGui, is loaded only for a PDF.
    bool needsWorksheet() const { return !pdf.isEmpty(); }

    // The arguments without the program's name; why they are wrong, in
    // Japanese, for exit status 2.
    static std::variant<CommandLine, QString> parse(const QStringList &arguments);

    // The whole of --help.
    static QString helpText();
};

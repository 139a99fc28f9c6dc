// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "generationstate.h"
#include "linewriter.h"

#include <QList>
#include <QStringList>

class FileSystem;
class UniformSource;
class WindowOperations;

struct RunOptions
{
    // No two problems of the file have the same pair of terms: a problem whose
    // pair was already drawn is drawn again.
    bool distinctPairs = false;
};

enum class RunOutcome {
    Created,
    CountOutOfRange,      // the Number box holds a number outside 16 bits
    DifficultyOutOfRange, // the Nanido box does
    TooManyDistinctPairs, // more problems asked for than there are distinct pairs
    NotWritten,           // the file system refused; an old file is as it was
};

// One line of what a run says, and for whom it is.
struct RunLine
{
    enum class Kind {
        Outcome,    // what became of the drill: made, not made, refused
        Detail,     // why, and what to do about it
        Warning,    // made, but see this
        WindowHint, // which button of the window to press next
    };
    Kind kind;
    QString text;

    bool operator==(const RunLine &) const = default;
};

// What a run did: its lines, which the window shows as its status and the
// command line prints, and the facts behind them.
struct RunResult
{
    RunOutcome outcome = RunOutcome::NotWritten;
    QString fileName; // as typed, with .tkm
    qint16 problemCount = 0;
    QString reason;           // why nothing was written, in Japanese
    QString remedy;           // what to type instead, for a refused number
    bool oldFileKept = false; // NotWritten: a file of that name is there as it was
    QString warning;          // Created: written, but see this
    QList<RunLine> lines;     // what the status area shows once the run is over

    QStringList texts() const;

    bool created() const { return outcome == RunOutcome::Created; }
};

// The work behind the Start button: reads the three input texts, writes the
// drill file (the header block, then one record per problem) and reports in
// the status area.  The window owns one for its whole life and with it the
// generation state; the run knows the window only as WindowOperations.
//
// The file is written through SafeFile, so a failed run loses nothing.  Every
// outcome ends with the beep and the status lines that explain it.
class GenerationRun
{
public:
    // Where the status lines go, in twips within the window's client area.
    static constexpr int statusX = 1000;
    static constexpr int statusFirstY = 4000;
    static constexpr int statusLineStep = 250;

    GenerationRun(WindowOperations &window, UniformSource &source);
    GenerationRun(WindowOperations &window, UniformSource &source, FileSystem &fileSystem);
    Q_DISABLE_COPY_MOVE(GenerationRun)

    RunResult run(const RunOptions &options = {});

    const GenerationState &state() const { return m_state; }

    // How many different (term1, term2) pairs the draws can give at a difficulty.
    static qint64 distinctPairCount(qint16 difficulty);

    // drill1.tkm (20題)
    static QString countedName(const QString &fileName, qint16 problemCount);

private:
    void writeProblems(bool distinctPairs);
    template <typename Source> void writeProblemsFrom(Source &source, bool distinctPairs);
    void showStatus(const QList<RunLine> &lines);
    RunResult refuse(RunOutcome outcome, const QString &reason, const QString &remedy);

    WindowOperations &m_window;
    UniformSource &m_source;
    FileSystem &m_fileSystem;
    GenerationState m_state;
    LineWriter m_writer;
};

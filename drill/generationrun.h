// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"
#include "generationstate.h"
#include "linewriter.h"

#include <QList>
#include <QStringList>

#include <optional>

class ByteSink;
class FileSystem;
class UniformSource;

// The three texts a run reads, as typed: the name without .tkm, the number
// of problems and the difficulty (the window's txtName, Number and Nanido).
struct RunInput
{
    QString name;
    QString number;
    QString nanido;
};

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

// One line of what a run says, and what it is about.
struct RunLine
{
    enum class Kind {
        Outcome, // what became of the drill: made, not made, refused
        Detail,  // why, and what to do about it
        Warning, // made, but see this
    };
    Kind kind;
    QString text;

    bool operator==(const RunLine &) const = default;
};

// What a run did: its lines, which the window shows as its status and the
// command line prints, the facts behind them, and what the drill holds.
struct RunResult
{
    RunOutcome outcome = RunOutcome::NotWritten;
    QString fileName; // as typed, with .tkm
    qint16 problemCount = 0;
    QString reason;           // why nothing was written, in Japanese
    QString remedy;           // what to type instead, for a refused number
    bool oldFileKept = false; // NotWritten: a file of that name is there as it was
    QString warning;          // Created: written, but see this
    QList<RunLine> lines;     // what the user reads once the run is over
    // Created, when the plan asked for it: the drill as written, for its
    // worksheet, with no need to read the file back.
    std::optional<DrillContent> content;

    QStringList texts() const;

    bool created() const { return outcome == RunOutcome::Created; }
};

// What a run will write, known from its texts before anything is written:
// the file's name, the count and the difficulty, or why the texts are
// refused.
struct RunPlan
{
    QString fileName; // as typed, with .tkm
    qint16 problemCount = 0;
    qint16 difficulty = 0;
    RunOptions options;
    // Keep the content of the drill in the result.
    bool keepContent = false;
    // The numbers were refused: nothing is to be written, and this says why.
    std::optional<RunResult> refusal;

    // "drill1.tkm (20題)を作成中": what the drill is while it is written.
    QString workingLine() const;
};

// The work behind the Start button: reads the three input texts, writes the
// drill file (the header block, then one record per problem) and returns what
// happened, with the lines to read.  It knows no front end: the window shows
// the lines in its status area and beeps, the command line prints them.
//
// The file is written through SafeFile, so a failed run loses nothing.
class GenerationRun
{
public:
    explicit GenerationRun(UniformSource &source);
    GenerationRun(UniformSource &source, FileSystem &fileSystem);
    Q_DISABLE_COPY_MOVE(GenerationRun)

    // The name, the count and the difficulty from the texts (nothing is
    // written yet), or why they are refused.
    static RunPlan plan(const RunInput &input, const RunOptions &options = {});
    // Writes the drill that plan() let through: the file, the header block,
    // the reseed and the problems; a refused plan gives its refusal.
    RunResult run(const RunPlan &plan);
    // Both.
    RunResult run(const RunInput &input, const RunOptions &options = {});
    // The bytes that run() would write for the plan, in memory; none for a
    // refused plan.
    QByteArray bytes(const RunPlan &plan);

    const GenerationState &state() const { return m_state; }

    // How many different (term1, term2) pairs the draws can give at a difficulty.
    static qint64 distinctPairCount(qint16 difficulty);

    // drill1.tkm (20題)
    static QString countedName(const QString &fileName, qint16 problemCount);

private:
    // The header block, the reseed and the problems; false when the sink
    // refused bytes.
    bool write(ByteSink &sink, const RunOptions &options, DrillContent *content);
    void writeProblems(bool distinctPairs, DrillContent *content);
    template <typename Source>
    void writeProblemsFrom(Source &source, bool distinctPairs, DrillContent *content);

    UniformSource &m_source;
    FileSystem &m_fileSystem;
    GenerationState m_state;
    LineWriter m_writer;
};

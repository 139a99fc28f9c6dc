// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"
#include "generationrun.h"
#include "remakecode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class FileSystem;

// What a front end asks for: one drill from the three texts, a class set of
// them, or a drill again from its 再作成コード (fromCode()).
struct DrillOrder
{
    RunInput input;
    RunOptions options;
    // One drill: the seed of its draws; a class set: the set's seed, from
    // which each drill's comes.  None: from the clock.
    std::optional<quint64> seed;
    int versions = 0; // a class set of that many drills; 0 for one drill
    // Keep each drill's content (and with it its 照合番号), for a worksheet.
    bool keepContent = true;
    // Keep the content in MakeResult::made too; without, it is only handed
    // to the progress, drill by drill, and contentOf() makes it again.
    bool keepMade = true;
    // A file that the front end writes beside a class set (its PDF), after
    // the drills, and the most bytes it can take.
    struct OtherFile
    {
        OtherFile(QString name, qint64 largestBytes = 0)
            : name(std::move(name)), largestBytes(largestBytes)
        {
        }
        QString name;
        qint64 largestBytes;
    };
    // Checked with the drills before any of them is written: their names,
    // and the room they need on their disks beside the drills'.
    QList<OtherFile> otherFiles;

    // The drill of a code, under the name `name` (without .tkm).
    static DrillOrder fromCode(const RemakeCode &code, const QString &name);
};

// A drill of an order, before it is written.
struct PlannedDrill
{
    RunPlan run;
    std::optional<quint64> seed; // none: from the clock
    int version = 0;             // from 1 within a class set of `versions`; 0 alone
    int versions = 0;
};

// Everything an order will write, known before anything is: or why it is
// refused as a whole, with nothing written.
struct MakePlan
{
    QList<PlannedDrill> drills;
    bool keepMade = true; // as the order says
    RunOutcome refusedAs = RunOutcome::Created;
    QList<RunLine> refusal; // empty when the order can be made

    bool refused() const { return !refusal.isEmpty(); }
    bool isClassSet() const { return !drills.isEmpty() && drills.first().versions > 0; }
    // What the order is while it is written: "drill1.tkm (20題)を作成中".
    QString workingLine() const;
};

// A drill as made: its file, and what its worksheet shows of it.
struct MadeDrill
{
    QString fileName;     // as typed, with .tkm
    DrillContent content; // empty when the order did not keep it
    RemakeCode code;
    QString fingerprint; // the 照合番号 of the content; empty with it
    int version = 0;     // from 1 within a class set of `versions`; 0 alone
    int versions = 0;
};

// What an order made.
struct MakeResult
{
    QList<MadeDrill> made;
    // The run of every drill that was begun, in order: all of them, or up to
    // the one that failed, which is the last.
    QList<RunResult> runs;
    QStringList notBegun; // a set that stopped part-way: the drills after the failed one
    // What the user reads of the whole: the run's lines for one drill; for a
    // class set what was made, and when it stopped part-way, which drill
    // failed, why, and which drills were made and which not.
    QList<RunLine> lines;
    RunOutcome outcome = RunOutcome::NotWritten;

    bool whole() const { return outcome == RunOutcome::Created; }
    QStringList texts() const;
};

// The one maker of drills behind every front end (the window, the command
// line): each user action is an order, planned whole first, then made.  It
// returns each drill with its content, its code and its 照合番号, and the
// lines that say what happened; a front end only shows them, and makes a
// worksheet from the content it is handed.
//
// A class set is checked whole before its first file is written: the
// numbers, every name (the drills' and the front end's other files), and the
// room that the drills need on their disks.  A failure that only writing
// shows (the disk fills) stops the set and says which drills were made.
class DrillMaker
{
public:
    // Told after each drill, with the drill just made (its content too,
    // when the order keeps it) and how many are done of how many; false
    // stops the order before the next drill.  A front end that hands each
    // drill on at once (a sheet written page by page) needs no set held
    // whole: see DrillOrder::keepMade.
    using Progress = std::function<bool(const MadeDrill &made, int done, int total)>;

    // The bytes free on the disk of a folder; -1 when the system does not say.
    using FreeSpace = std::function<qint64(const QString &folder)>;

    DrillMaker();
    // With the file calls, and the free space, given (the system's: none).
    explicit DrillMaker(FileSystem &fileSystem, FreeSpace freeSpace = {});

    MakePlan plan(const DrillOrder &order) const;
    MakeResult make(const MakePlan &plan, const Progress &progress = {}) const;
    // Both: a refused plan gives its refusal as the result.
    MakeResult make(const DrillOrder &order) const;

    // The content of a drill made, made again in memory from its code,
    // without a file.
    DrillContent contentOf(const MadeDrill &made) const;

    // Whether the file `fileName` holds exactly the drill that `drill` makes.
    bool holds(const PlannedDrill &drill, const QString &fileName) const;

    // A 再作成コード as typed in a box or an argument; otherwise why it is
    // not one: "再作成コード「…」は使えません。", the reason, and what to do.
    static std::variant<RemakeCode, QStringList> readCode(const QString &typed);
    static QString codeText(const RemakeCode &code);

    // The bytes free on the disk of a folder, as the system says; -1 when
    // it does not.
    static qint64 systemFreeSpace(const QString &folder);
    // Why files that need `missing` bytes more than their disk has cannot
    // be written: "ディスクの空きが足りません（あと 3 MB ほど必要です）。"
    static QString tooLittleRoom(qint64 missing);

    // The most bytes a drill file of this count and difficulty can take.
    static qint64 largestFileSize(qint16 problemCount, qint16 difficulty,
                                  const DrillOptions &drill = {});

private:
    // The lines of a set made, whole or not, and its outcome.
    static void sayWhatTheSetMade(MakeResult &result, const MakePlan &plan, QStringList notes,
                                  bool stopped);
    // Why the set's files cannot all be written, as lines; none when they can.
    QList<RunLine> refusalOfFiles(const QList<PlannedDrill> &drills,
                                  const QList<DrillOrder::OtherFile> &otherFiles) const;

    FileSystem &m_fileSystem;
    FreeSpace m_freeSpace;
};

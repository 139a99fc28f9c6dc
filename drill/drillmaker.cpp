// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillmaker.h"

#include "classset.h"
#include "contentfingerprint.h"
#include "drilltexts.h"
#include "filesystem.h"
#include "randomsource.h"
#include "safefile.h"
#include "savemessages.h"

#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>

namespace {

int digitsOf(qint64 value)
{
    return int(QString::number(value).size());
}

// "quiz-01.tkm 〜 quiz-40.tkm", or the one name.
QString namesFrom(const QStringList &fileNames)
{
    if (fileNames.size() == 1)
        return fileNames.first();
    return QStringLiteral("%1 〜 %2").arg(fileNames.first(), fileNames.last());
}

QStringList fileNamesOf(const QList<PlannedDrill> &drills, qsizetype from, qsizetype to)
{
    QStringList names;
    for (qsizetype i = from; i < to; ++i)
        names << drills[i].run.fileName;
    return names;
}

// "quiz-01.tkm 〜 quiz-40.tkm (40種類)".
QString setName(const QStringList &fileNames)
{
    return QStringLiteral("%1 (%2種類)").arg(namesFrom(fileNames)).arg(fileNames.size());
}

QString megabytes(qint64 bytes)
{
    return QString::number(std::max<qint64>(1, (bytes + 1024 * 1024 - 1) / (1024 * 1024)));
}

} // namespace

DrillOrder DrillOrder::fromCode(const RemakeCode &code, const QString &name)
{
    DrillOrder order;
    order.input = {name, QString::number(code.count), QString::number(code.difficulty)};
    order.options.distinctPairs = code.distinctPairs;
    order.seed = code.seed;
    return order;
}

QString MakePlan::workingLine() const
{
    if (!isClassSet())
        return drills.isEmpty() ? QString() : drills.first().run.workingLine();
    return setName(fileNamesOf(drills, 0, drills.size())) + QStringLiteral("を作成中");
}

QStringList MakeResult::texts() const
{
    QStringList texts;
    for (const RunLine &line : lines)
        texts << line.text;
    return texts;
}

DrillMaker::DrillMaker() : DrillMaker(FileSystem::native()) {}

DrillMaker::DrillMaker(FileSystem &fileSystem) : m_fileSystem(fileSystem) {}

MakePlan DrillMaker::plan(const DrillOrder &order) const
{
    MakePlan plan;
    if (order.versions == 0) {
        PlannedDrill drill{GenerationRun::plan(order.input, order.options), order.seed};
        drill.run.keepContent = order.keepContent;
        if (drill.run.refusal) {
            plan.refusedAs = drill.run.refusal->outcome;
            plan.refusal = drill.run.refusal->lines;
        }
        plan.drills = {drill};
        return plan;
    }

    quint64 setSeed = 0;
    if (order.seed) {
        setSeed = *order.seed;
    } else {
        RandomSource clock;
        clock.reseed();
        setSeed = *clock.lastSeed();
    }
    for (int version = 1; version <= order.versions; ++version) {
        RunInput input = order.input;
        input.name = ClassSet::memberName(order.input.name, version, order.versions);
        PlannedDrill drill{GenerationRun::plan(input, order.options),
                           ClassSet::memberSeed(setSeed, version), version, order.versions};
        drill.run.keepContent = order.keepContent;
        // The numbers are the same for every drill of the set: the first
        // says why they are refused.
        if (drill.run.refusal) {
            plan.refusedAs = drill.run.refusal->outcome;
            plan.refusal = drill.run.refusal->lines;
            return plan;
        }
        plan.drills << drill;
    }
    plan.refusal = refusalOfFiles(plan.drills, order.otherFiles);
    if (plan.refused())
        plan.refusedAs = RunOutcome::NotWritten;
    return plan;
}

QList<RunLine> DrillMaker::refusalOfFiles(const QList<PlannedDrill> &drills,
                                          const QStringList &otherFiles) const
{
    const auto refused = [](const QString &what, const QString &why) {
        return QList<RunLine>{
            {RunLine::Kind::Outcome, QStringLiteral("%1 を作成できません。").arg(what)},
            {RunLine::Kind::Detail, why},
            {RunLine::Kind::Detail, SaveMessages::nothingCreated()}};
    };

    // Every name must lead to a place that a new file can take, and two of
    // them never to the same.
    struct Room
    {
        qint64 rising = 0; // what the files written so far add to the disk
        qint64 peak = 0;   // the most the folder needs at any moment
    };
    QHash<QString, Room> rooms; // by folder
    QHash<QString, QString> paths;
    QStringList names = fileNamesOf(drills, 0, drills.size());
    const qsizetype drillCount = names.size();
    names += otherFiles;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        FileSystem::Target target;
        if (const FileError error = m_fileSystem.resolve(name, target); error.failed())
            return refused(name, SafeFile::reason(error, name));
        const QString path = QFileInfo(target.path).absoluteFilePath();
        if (const QString other = paths.value(path); !other.isEmpty())
            return refused(name, QStringLiteral("%1 と同じファイルになります。").arg(other));
        paths.insert(path, name);
        if (i >= drillCount)
            continue;
        // Each new file is written whole beside the old one, which goes
        // only when the new one takes its place.
        const RunPlan &run = drills[i].run;
        const qint64 bytes = largestFileSize(run.problemCount, run.difficulty);
        const qint64 old = target.exists ? QFileInfo(target.path).size() : 0;
        Room &room = rooms[target.folder];
        room.peak = std::max(room.peak, room.rising + bytes);
        room.rising += bytes - old;
    }
    for (auto room = rooms.cbegin(); room != rooms.cend(); ++room) {
        const QStorageInfo storage(room.key());
        if (!storage.isValid() || storage.bytesAvailable() < 0)
            continue; // the system does not say: writing will tell
        if (storage.bytesAvailable() < room->peak)
            return refused(setName(fileNamesOf(drills, 0, drills.size())),
                           QStringLiteral("ディスクの空きが足りません（あと %1 MB ほど必要です）。")
                               .arg(megabytes(room->peak - storage.bytesAvailable())));
    }
    return {};
}

MakeResult DrillMaker::make(const DrillOrder &order) const
{
    const MakePlan planned = plan(order);
    if (planned.refused()) {
        MakeResult result;
        result.outcome = planned.refusedAs;
        result.lines = planned.refusal;
        return result;
    }
    return make(planned);
}

MakeResult DrillMaker::make(const MakePlan &plan, const Progress &progress) const
{
    MakeResult result;
    if (plan.refused()) {
        result.outcome = plan.refusedAs;
        result.lines = plan.refusal;
        return result;
    }
    QStringList notes; // what the saves said besides that they were made
    bool stopped = false;
    for (qsizetype next = 0; next < plan.drills.size(); ++next) {
        const PlannedDrill &drill = plan.drills[next];
        RandomSource source = drill.seed ? RandomSource(*drill.seed) : RandomSource();
        GenerationRun run(source, m_fileSystem);
        RunResult ran = run.run(drill.run);
        const bool created = ran.created();
        if (created) {
            // The one place where a run becomes its code.
            MadeDrill made{ran.fileName,
                           {},
                           RemakeCode{drill.run.problemCount, drill.run.difficulty,
                                      drill.run.options.distinctPairs, *source.lastSeed()},
                           {},
                           drill.version,
                           drill.versions};
            if (ran.content) {
                made.content = std::move(*ran.content);
                made.fingerprint = ContentFingerprint::of(made.content);
                ran.content.reset();
            }
            result.made << std::move(made);
            for (const RunLine &line : ran.lines)
                if (line.kind != RunLine::Kind::Outcome)
                    notes << line.text;
        }
        result.runs << std::move(ran);
        if (!created)
            break;
        if (progress && !progress(int(next + 1), int(plan.drills.size())) &&
            next + 1 < plan.drills.size()) {
            stopped = true;
            break;
        }
    }

    if (!plan.isClassSet()) {
        result.outcome = result.runs.first().outcome;
        result.lines = result.runs.first().lines;
        return result;
    }
    if (result.made.size() == plan.drills.size()) {
        result.outcome = RunOutcome::Created;
        QStringList made;
        for (const MadeDrill &drill : result.made)
            made << drill.fileName;
        result.lines = {{RunLine::Kind::Outcome, SaveMessages::created(setName(made))}};
        notes.removeDuplicates();
        for (const QString &note : notes)
            result.lines << RunLine{RunLine::Kind::Detail, note};
        return result;
    }

    // Stopped part-way: which drill failed and why (or that it was stopped),
    // then what is there and what is not.
    result.outcome = RunOutcome::NotWritten;
    if (stopped)
        result.lines = {{RunLine::Kind::Outcome, QStringLiteral("途中で中止しました。")}};
    else
        result.lines = result.runs.last().lines;
    result.notBegun = fileNamesOf(plan.drills, result.runs.size(), plan.drills.size());
    QStringList made;
    for (const MadeDrill &drill : result.made)
        made << drill.fileName;
    result.lines << RunLine{RunLine::Kind::Detail,
                            made.isEmpty()
                                ? QStringLiteral("このセットのドリルは 1 つも作成していません。")
                                : QStringLiteral("%1 は作成しました。").arg(namesFrom(made))};
    if (!result.notBegun.isEmpty())
        result.lines << RunLine{
            RunLine::Kind::Detail,
            QStringLiteral("%1 は作成していません。").arg(namesFrom(result.notBegun))};
    return result;
}

qint64 DrillMaker::largestFileSize(qint16 problemCount, qint16 difficulty)
{
    qint64 bytes = 0;
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        bytes += qint64(DrillTexts::headerLine(line).size()) + 2;
    if (problemCount <= 0)
        return bytes;
    // A term is at most |difficulty| (1 for 0) with its sign, the answer
    // twice that.
    const qint64 largestTerm = std::max<qint64>(1, qAbs(qint64(difficulty)));
    const qint64 term = digitsOf(largestTerm) + 1;
    const qint64 answer = digitsOf(2 * largestTerm) + 1;
    qint64 block = 0;
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
        block = std::max<qint64>(block, qint64(DrillTexts::praiseWord(row).size()) +
                                            qint64(DrillTexts::krcLine(row).size()));
    // The answer, "(T)+(T) = ", cls, @mess, the word, the KRC line, @/ and
    // "/", each with CR LF.
    const qint64 record = (answer + 2) + (2 * term + 8 + 2) + 5 + 7 + block + 4 + 4 + 3;
    return bytes + problemCount * record;
}

std::variant<RemakeCode, QStringList> DrillMaker::readCode(const QString &typed)
{
    auto read = RemakeCode::read(
        std::u16string_view(reinterpret_cast<const char16_t *>(typed.utf16()), typed.size()));
    if (auto *code = std::get_if<RemakeCode>(&read))
        return *code;
    const auto &refused = std::get<RemakeCode::Refused>(read);
    return QStringList{QStringLiteral("再作成コード「%1」は使えません。").arg(typed.trimmed()),
                       QString::fromStdString(refused.reason()),
                       QStringLiteral("用紙に印刷されたとおりに入力してください。")};
}

QString DrillMaker::codeText(const RemakeCode &code)
{
    return QString::fromStdString(code.text());
}

bool DrillMaker::holds(const PlannedDrill &drill, const QString &fileName) const
{
    if (!drill.seed || drill.run.refusal)
        return false;
    RandomSource source(*drill.seed);
    GenerationRun run(source, m_fileSystem);
    const QByteArray wanted = run.bytes(drill.run);
    QByteArray there;
    if (m_fileSystem.readSmallFile(fileName, wanted.size() + 1, there).failed())
        return false;
    return there == wanted;
}

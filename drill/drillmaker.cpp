// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillmaker.h"

#include "classset.h"
#include "contentfingerprint.h"
#include "drillbody.h"
#include "drilltexts.h"
#include "filesystem.h"
#include "kindtexts.h"
#include "randomsource.h"
#include "safefile.h"
#include "savemessages.h"

#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Turns an order into drill files in two stages: plan() settles names, seeds and refusals with
// nothing written, then make() runs the planned drills one after another, each through its own
// GenerationRun and RandomSource. A class set also passes through refusalOfFiles(), which adds up
// the room by folder from largestFileSize() and compares it with what m_freeSpace reports. Each
// drill created becomes a MadeDrill whose code carries the seed really used, so that contentOf()
// can draw the same problems again. A set ends at the first drill that fails or when the progress
// asks to stop, and sayWhatTheSetMade() words the outcome.
int digitsOf(qint64 value)
{
    return int(QString::number(value).size());
}

// "quiz-01.tkm 〜 quiz-40.tkm", or the one name.
QString namesFrom(const QStringList &fileNames)
{
    // The list must hold at least one name, since first() and last() need one; callers check for
    // an empty list where it can occur.
    if (fileNames.size() == 1)
        return fileNames.first();
    return QStringLiteral("%1 〜 %2").arg(fileNames.first(), fileNames.last());
}

// Takes the half-open range from `from` up to but not including `to`, so equal bounds give an
// empty list.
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

// "3 MB", "40 KB": rounded up, so that as much as it says is enough.
QString amountOf(qint64 bytes)
{
    constexpr qint64 mega = 1024 * 1024;
    // Both units round up by adding one less than the unit before dividing: 1500 bytes give (1500
    // + 1023) / 1024 = 2 KB, and one byte over 1 MB gives 2 MB. The smallest amount shown is 1 KB,
    // even for 0.
    if (bytes >= mega)
        return QStringLiteral("%1 MB").arg((bytes + mega - 1) / mega);
    return QStringLiteral("%1 KB").arg(std::max<qint64>(1, (bytes + 1023) / 1024));
}

} // namespace

DrillOrder DrillOrder::fromCode(const RemakeCode &code, const QString &name)
{
    DrillOrder order;
    // The numbers go back into text so that a code takes the same road through
    // GenerationRun::plan() as typed input. `versions` stays 0, which makes this an order for one
    // drill.
    order.input = {name, QString::number(code.count), QString::number(code.difficulty)};
    order.options.distinctPairs = code.distinctPairs;
    // read() took only the kinds and options that this version makes.
    order.options.drill =
        DrillOptions::fromPacked(code.kind, code.kindOptions).value_or(DrillOptions{});
    order.seed = code.seed;
    return order;
}

QString MakePlan::workingLine() const
{
    // A plan without drills does not count as a class set, so the empty list has to be caught here
    // before first() is called. A set refused at its first drill is such a plan.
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

// The file system is held by reference and must outlive the maker.
DrillMaker::DrillMaker(FileSystem &fileSystem, FreeSpace freeSpace)
    : m_fileSystem(fileSystem), m_freeSpace(std::move(freeSpace))
{
    // After this m_freeSpace can be called, and refusalOfFiles() does so without testing it.
    if (!m_freeSpace)
        m_freeSpace = systemFreeSpace;
}

qint64 DrillMaker::systemFreeSpace(const QString &folder)
{
    const QStorageInfo storage(folder);
    // -1 keeps "not known" apart from 0, a full disk: refusalOfFiles() passes over the first and
    // refuses on the second.
    return storage.isValid() ? storage.bytesAvailable() : qint64(-1);
}

QString DrillMaker::tooLittleRoom(qint64 missing)
{
    return QStringLiteral("ディスクの空きが足りません（あと %1 ほど必要です）。")
        .arg(amountOf(missing));
}

MakePlan DrillMaker::plan(const DrillOrder &order) const
{
    MakePlan plan;
    plan.keepMade = order.keepMade;
    // One drill takes the order's seed as it is, and neither its place on the disk nor otherFiles
    // is checked here: trouble with the file shows when it is written.
    if (order.versions == 0) {
        PlannedDrill drill{GenerationRun::plan(order.input, order.options), order.seed};
        drill.run.keepContent = order.keepContent;
        if (drill.run.refusal) {
            plan.refusedAs = drill.run.refusal->outcome;
            plan.refusal = drill.run.refusal->lines;
        }
        // The drill is kept even when refused, so that workingLine() still has a name to show.
        plan.drills = {drill};
        return plan;
    }

    quint64 setSeed = 0;
    if (order.seed) {
        setSeed = *order.seed;
    } else {
        // With no seed given, one is drawn once for the whole set and not per drill, because every
        // member's seed is derived from it and the drill's version.
        RandomSource clock;
        clock.reseed();
        setSeed = *clock.lastSeed();
    }
    for (int version = 1; version <= order.versions; ++version) {
        RunInput input = order.input;
        // The member's name must be formed before planning, as GenerationRun::plan() puts .tkm at
        // the end of whatever name it gets.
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
    // Reached only when every drill's numbers were accepted, so the sizes worked out from count
    // and difficulty rest on valid values.
    plan.refusal = refusalOfFiles(plan.drills, order.otherFiles);
    if (plan.refused())
        plan.refusedAs = RunOutcome::NotWritten;
    return plan;
}

// Goes through the names in the order they will be written, drills first and then the other files,
// noting for each folder how much room is needed. The first name that cannot be used ends the
// check; free space is compared only after all names have passed.
QList<RunLine> DrillMaker::refusalOfFiles(const QList<PlannedDrill> &drills,
                                          const QList<DrillOrder::OtherFile> &otherFiles) const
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
        qint64 rising = 0;  // what the files written so far add to the disk
        qint64 peak = 0;    // the most the folder needs at any moment
        QStringList others; // the other files that it holds
    };
    QHash<QString, Room> rooms; // by folder
    // From the absolute path to the name that claimed it, so that the refusal can quote the
    // earlier name.
    QHash<QString, QString> paths;
    QStringList names = fileNamesOf(drills, 0, drills.size());
    const qsizetype drillCount = names.size();
    for (const DrillOrder::OtherFile &other : otherFiles)
        names << other.name;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        FileSystem::Target target;
        FileError error = m_fileSystem.resolve(name, target);
        // The name may lead nowhere yet, but its folder must be there.
        if (!error.failed() && !QFileInfo(target.folder).isDir())
            error = {FileProblem::FolderMissing, 0, target.folder};
        if (error.failed())
            return refused(name, SafeFile::reason(error, name));
        // Compared as resolved absolute paths, because two differently written names can lead to
        // one file.
        const QString path = QFileInfo(target.path).absoluteFilePath();
        if (const QString other = paths.value(path); !other.isEmpty())
            return refused(name, QStringLiteral("%1 と同じファイルになります。").arg(other));
        paths.insert(path, name);
        // Each new file is written whole beside the old one, which goes
        // only when the new one takes its place; the other files after the
        // drills.
        Room &room = rooms[target.folder];
        qint64 bytes = 0;
        // Indexes below drillCount are drills; the rest are other files, found at i - drillCount.
        if (i < drillCount) {
            const RunPlan &run = drills[i].run;
            bytes = largestFileSize(run.problemCount, run.difficulty, run.options.drill);
        } else {
            bytes = otherFiles[i - drillCount].largestBytes;
            room.others << name;
        }
        // A file that is not there yet frees nothing when the new one takes its place.
        const qint64 old = target.exists ? QFileInfo(target.path).size() : 0;
        // The peak is taken before the old file's size is given back, since old and new exist
        // together for a while. Two drills of 10 KB that replace files of 8 KB: the first gives
        // peak 10 and rising 2, the second peak max(10, 2 + 10) = 12 and rising 4. Swapping these
        // two lines would count the new file twice.
        room.peak = std::max(room.peak, room.rising + bytes);
        room.rising += bytes - old;
    }
    for (auto room = rooms.cbegin(); room != rooms.cend(); ++room) {
        const qint64 free = m_freeSpace(room.key());
        if (free < 0)
            continue; // the system does not say: writing will tell
        // Exactly enough room is accepted. The message names the whole set and those other files
        // that go to this folder; the amount missing is the peak less what is free.
        if (free < room->peak)
            return refused(
                (QStringList{setName(fileNamesOf(drills, 0, drills.size()))} + room->others)
                    .join(QStringLiteral(" と ")),
                tooLittleRoom(room->peak - free));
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
    // No progress is passed, so a set made this way stops early only when a drill fails.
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
        // Without a planned seed the source finds its own when the run reseeds it; lastSeed()
        // below then tells which it was.
        RandomSource source = drill.seed ? RandomSource(*drill.seed) : RandomSource();
        GenerationRun run(source, m_fileSystem);
        RunResult ran = run.run(drill.run);
        const bool created = ran.created();
        // lastSeed() may be dereferenced here because a created run has been through
        // GenerationRun::write(), which reseeds the source before the first draw.
        if (created) {
            // The one place where a run becomes its code.
            MadeDrill made{ran.fileName,
                           {},
                           RemakeCode{drill.run.problemCount, drill.run.difficulty,
                                      drill.run.options.distinctPairs, *source.lastSeed(),
                                      std::uint8_t(drill.run.options.drill.kind),
                                      drill.run.options.drill.packed()},
                           {},
                           drill.version,
                           drill.versions};
            // The content is moved rather than copied, and the fingerprint is taken from it before
            // keepMade can empty it. The reset leaves no emptied shell of a content in
            // result.runs.
            if (ran.content) {
                made.content = std::move(*ran.content);
                made.fingerprint = ContentFingerprint::of(made.content);
                ran.content.reset();
            }
            // A set gets one outcome line of its own, so only the details and warnings of each run
            // are collected.
            for (const RunLine &line : ran.lines)
                if (line.kind != RunLine::Kind::Outcome)
                    notes << line.text;
            // Must come before the content is dropped below: without keepMade this call is the one
            // chance to use it.
            const bool goOn = !progress || progress(made, int(next + 1), int(plan.drills.size()));
            if (!plan.keepMade)
                made.content = {};
            result.made << std::move(made);
            // A stop asked for after the last drill changes nothing, as no drill is left out:
            // false at 3 of 3 still gives a whole set.
            if (!goOn && next + 1 < plan.drills.size())
                stopped = true;
        }
        // Stored before the loop can break, so that the last run is the one that ended the set and
        // runs.size() is the index of the first drill not begun.
        result.runs << std::move(ran);
        if (!created || stopped)
            break;
    }

    if (plan.isClassSet())
        sayWhatTheSetMade(result, plan, notes, stopped);
    else {
        result.outcome = result.runs.first().outcome;
        result.lines = result.runs.first().lines;
    }
    return result;
}

void DrillMaker::sayWhatTheSetMade(MakeResult &result, const MakePlan &plan, QStringList notes,
                                   bool stopped)
{
    QStringList made;
    for (const MadeDrill &drill : result.made)
        made << drill.fileName;
    // Equal counts mean that no drill failed and none was left out.
    if (made.size() == plan.drills.size()) {
        result.outcome = RunOutcome::Created;
        result.lines = {{RunLine::Kind::Outcome, SaveMessages::created(setName(made))}};
        // Drills written to one folder can all bring the same note; the user reads it once.
        notes.removeDuplicates();
        for (const QString &note : notes)
            result.lines << RunLine{RunLine::Kind::Detail, note};
        return;
    }

    // Stopped part-way: which drill failed and why (or that it was stopped),
    // then what is there and what is not.
    result.outcome = RunOutcome::NotWritten;
    // After a stop the last run succeeded, so its lines would speak of a file created; only after
    // a failure do they give the reason.
    if (stopped)
        result.lines = {{RunLine::Kind::Outcome, QStringLiteral("途中で中止しました。")}};
    else
        result.lines = result.runs.last().lines;
    // When the 12th of 40 drills fails there are 12 runs, so this takes indexes 12 to 39, the 13th
    // to the 40th drill. The failed one is in neither list and is named by its own lines.
    result.notBegun = fileNamesOf(plan.drills, result.runs.size(), plan.drills.size());
    result.lines << RunLine{RunLine::Kind::Detail,
                            made.isEmpty()
                                ? QStringLiteral("このセットのドリルは 1 つも作成していません。")
                                : QStringLiteral("%1 は作成しました。").arg(namesFrom(made))};
    // Empty when the last drill was the one that failed; namesFrom() needs at least one name.
    if (!result.notBegun.isEmpty())
        result.lines << RunLine{
            RunLine::Kind::Detail,
            QStringLiteral("%1 は作成していません。").arg(namesFrom(result.notBegun))};
}

qint64 DrillMaker::largestFileSize(qint16 problemCount, qint16 difficulty,
                                   const DrillOptions &drill)
{
    qint64 bytes = 0;
    // The 2 is the CR LF that ends each line.
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        bytes += qint64(KindTexts::headerLine(drill.kind, line).size()) + 2;
    // A count of 0 or less writes no problems, so the header is the whole file.
    if (problemCount <= 0)
        return bytes;
    if (!drill.isDefault())
        return bytes + problemCount * DrillBody::largestRecordBytes(difficulty);
    // A term is at most |difficulty| (1 for 0) with its sign, the answer
    // twice that.
    const qint64 largestTerm = std::max<qint64>(1, qAbs(qint64(difficulty)));
    // One place more than the digits, for the sign. For difficulty 99 a term takes 3 bytes and the
    // answer, up to 198, takes 4. The difficulty was widened before qAbs() because 32768 does not
    // fit in 16 bits.
    const qint64 term = digitsOf(largestTerm) + 1;
    const qint64 answer = digitsOf(2 * largestTerm) + 1;
    // Word and KRC line are drawn as one row, so the largest sum of a row is sought, not the two
    // largest lengths apart.
    qint64 block = 0;
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
        block = std::max<qint64>(block, qint64(DrillTexts::praiseWord(row).size()) +
                                            qint64(DrillTexts::krcLine(row).size()));
    // The answer, "(T)+(T) = ", cls, @mess, the word, the KRC line, @/ and
    // "/", each with CR LF.
    const qint64 record = (answer + 2) + (2 * term + 8 + 2) + 5 + 7 + block + 4 + 4 + 3;
    // For difficulty 99 a record is 6 + 16 + 5 + 7 + block + 11, that is 45 bytes and the block.
    return bytes + problemCount * record;
}

std::variant<RemakeCode, QStringList> DrillMaker::readCode(const QString &typed)
{
    // QString holds UTF-16, so its units can be viewed as char16_t without a copy; `typed`
    // outlives the view.
    auto read = RemakeCode::read(
        std::u16string_view(reinterpret_cast<const char16_t *>(typed.utf16()), typed.size()));
    if (auto *code = std::get_if<RemakeCode>(&read))
        return *code;
    const auto &refused = std::get<RemakeCode::Refused>(read);
    // The text is trimmed for the message only; read() gets it as typed.
    return QStringList{QStringLiteral("再作成コード「%1」は使えません。").arg(typed.trimmed()),
                       QString::fromStdString(refused.reason()),
                       QStringLiteral("問題用紙に印刷されたとおりに入力してください。")};
}

QString DrillMaker::codeText(const RemakeCode &code)
{
    return QString::fromStdString(code.text());
}

DrillContent DrillMaker::contentOf(const MadeDrill &made) const
{
    // Takes off the four characters of ".tkm", which planning adds again: "quiz-01.tkm" becomes
    // "quiz-01" and then "quiz-01.tkm" once more.
    DrillOrder order = DrillOrder::fromCode(made.code, made.fileName.chopped(4));
    PlannedDrill drill{GenerationRun::plan(order.input, order.options), order.seed};
    RandomSource source(made.code.seed);
    GenerationRun run(source, m_fileSystem);
    return run.contentOf(drill.run);
}

bool DrillMaker::holds(const PlannedDrill &drill, const QString &fileName) const
{
    // Without a seed the draws would come from the clock, and there would be nothing fixed to
    // compare with.
    if (!drill.seed || drill.run.refusal)
        return false;
    RandomSource source(*drill.seed);
    GenerationRun run(source, m_fileSystem);
    const QByteArray wanted = run.bytes(drill.run);
    QByteArray there;
    // The limit is one byte above the wanted size, so that a longer file that merely begins with
    // the same bytes is not taken for equal.
    if (m_fileSystem.readSmallFile(fileName, wanted.size() + 1, there).failed())
        return false;
    return there == wanted;
}

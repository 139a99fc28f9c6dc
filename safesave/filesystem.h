// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

// What went wrong with a file, in terms that the same Japanese reason can be
// given for on every platform.  The platform's own error numbers are turned
// into these in one place each (filesystem_unix.cpp, filesystem_win.cpp).
enum class FileProblem {
    None,
    FolderMissing,     // the folder of the name does not exist (or, read, the file)
    WorkingFolderGone, // the folder the program works in was deleted
    NotAFolder,        // a part of the path is a file
    NoPermission,
    ReadOnlyFileSystem,
    IsAFolder,       // a folder has the name
    TargetReadOnly,  // the old file may not be written
    NotARegularFile, // a device, a named pipe or a socket has the name
    UnsafeLink,      // a link that another user planted in a shared folder
    TooManyLinks,
    DiskFull,
    FileTooLarge,
    NameTooLong,
    InvalidName,
    DeviceName,        // a name that Windows keeps for a device (CON, COM1, CONIN$ …)
    InUse,             // another program holds the file
    DeviceError,       // the disk failed to keep what was written
    OldFileUnreadable, // the disk failed to give back the old file's bytes
    OldFileTooLarge,   // too large to be kept in memory while it is written over
    OutOfMemory,
    Changed, // read back, the file is not what was written
    // A new name that another program gave a file of its own while the save
    // wrote: that file is left, not replaced.
    MadeMeanwhile,
    Other,
};

struct FileError
{
    FileProblem problem = FileProblem::None;
    qint64 code = 0; // the platform's error number, for Other
    QString path;    // the file, folder or link the problem is about

    bool failed() const { return problem != FileProblem::None; }
};

// The calls that a safe save makes, so that a test can make any of them fail.
// native() is the platform's own; every call reports its failure as a
// FileError and leaves nothing open behind it.
class FileSystem
{
public:
    using Handle = qintptr;

    // Why an old file is written over in place rather than replaced by a new
    // one: a new file would not keep what the old one has.
    enum class InPlace {
        No,
        OtherOwner,        // its owner or group is one the new file could not be given
        OtherNames,        // hard links: its other names would keep the old bytes
        FolderNotWritable, // no new file can be made beside it
    };

    // Where a name leads, and what is there now.
    struct Target
    {
        QString path;        // where the bytes go: the name, or where its links lead
        QString folder;      // the folder that holds path
        bool exists = false; // a regular file is there
        // What the new file carries over from the old one.
        quint32 mode = 0;
        qint64 owner = -1;
        qint64 group = -1;
        InPlace inPlace = InPlace::No;
    };

    virtual ~FileSystem() = default;

    static FileSystem &native();
    // The platform's own calls as a system without unnamed temporary files
    // makes them (every one but Linux's, and Linux's on a file system such as
    // FAT): the temporary file has a name from the start.
    static std::unique_ptr<FileSystem> withNamedTemporaries();

    // How long a save or a read waits for another save that holds the file
    // (an in-place save writing it over) before it says the file is in use.
    // A few seconds in the program; a test that holds a file itself makes it
    // short.
    std::chrono::milliseconds longestWait() const { return m_longestWait; }
    void setLongestWait(std::chrono::milliseconds wait) { m_longestWait = wait; }
    // What runs between the attempts of such a wait, every few hundredths of
    // a second: a window lets its events through, so that it keeps painting
    // and answering the desktop while a save or a read waits on its thread.
    void setWhileWaiting(std::function<void()> step) { m_whileWaiting = std::move(step); }
    void whileWaiting() const
    {
        if (m_whileWaiting)
            m_whileWaiting();
    }

    // The whole of the regular file `name`, of at most `largest` bytes.  A
    // named pipe, a device or a socket is refused before a byte is read, and
    // nothing waits on one.  Read under the file's shared lock (Windows: a
    // share mode that lets no writer in), so that a save writing it over in
    // place is waited for, as long as longestWait(), rather than read half
    // written; then InUse.
    virtual FileError readSmallFile(const QString &name, qint64 largest, QByteArray &bytes) = 0;

    // Follows the links that may be followed; refuses what cannot be replaced
    // by a regular file, and says whether the old file must be written in place.
    virtual FileError resolve(const QString &name, Target &target) = 0;
    // Takes away the temporary files that earlier saves in `folder` left when
    // they were killed: those that provably no live save holds.
    virtual void removeAbandoned(const QString &folder) = 0;
    // A new, empty file in the target's folder, which nobody else may remove
    // while it is open.  For a new name it is made as the system makes any
    // new file there (the umask, or the folder's default access control list,
    // decides what others may do with it); to replace an old file it is
    // private until carryOver() gives it the old one's permissions.  Where
    // the system can, it has no name until replace() gives it one (`path` is
    // then empty); otherwise a name of its own, with a mark of this program
    // that removeAbandoned() looks for.
    virtual FileError createTemporary(const Target &target, Handle &handle, QString &path) = 0;
    virtual FileError write(Handle handle, std::string_view bytes) = 0;
    // Gives the new file the old one's permissions, access control list and
    // extended attributes and, where the system allows, its owner; a new name
    // gets what the user's defaults give.
    virtual void carryOver(Handle handle, const Target &target) = 0;
    // Returns once the bytes are on the disk.
    virtual FileError sync(Handle handle) = 0;
    // Puts the synced temporary file in the target's place in one step.  The
    // handle stays to be closed.  An old file is first held as openInPlace()
    // holds it, so that no save writing it over in place is under way as it
    // loses its name; where one holds it for longer than longestWait(), InUse.
    virtual FileError replace(Handle handle, const QString &temporary, const Target &target) = 0;
    virtual FileError close(Handle handle) = 0;
    // Returns once the folder's new entry is on the disk.
    virtual FileError syncFolder(const QString &folder) = 0;
    // Removes a temporary file or a backup.
    virtual void remove(const QString &path) = 0;

    // Writing over the old file in place, for a target whose inPlace says so.
    // The handle holds the file against every other save until it is closed,
    // from the reading of the old bytes to the last check of the new ones:
    // where another save holds it, this waits for a few seconds and then
    // fails with InUse.  (Windows: the file is opened shared for reading
    // alone, which no other writer can open meanwhile.)
    virtual FileError openInPlace(const Target &target, Handle &handle) = 0;
    // All the bytes of the open file, from its start.
    virtual FileError readAll(Handle handle, QByteArray &bytes) = 0;
    // Makes the open file hold exactly `bytes`.
    virtual FileError overwrite(Handle handle, QByteArrayView bytes) = 0;
    // A synced copy of the old bytes beside the target, under its name and
    // "~", for as long as the file is being written over.  It is written
    // under a temporary name, synced, and only then named, so that NAME~ is
    // always whole; a NAME~ that an earlier, killed save left (one this
    // program marked as its own) is replaced, any other is left alone and the
    // call fails.  Fails, and leaves nothing, where the folder allows none.
    virtual FileError keepBackup(const Target &target, QByteArrayView bytes, QString &path) = 0;

protected:
    // A new name for a temporary file in `folder`: ".~tkm-", twelve random
    // letters or digits and ".tmp", a name that no one gives a file of their
    // own (".tkm-settings" is one that someone did).  Short and of its own
    // rather than made from the target's name, so that a target whose name is
    // as long as the system allows can still be replaced.  The letters come from the system's
    // source itself: the first use of QRandomGenerator::global() seeds a
    // generator of its own with hundreds of words from it, which took 0.4 ms
    // here, a fiftieth of a whole run of the command line.
    static QString temporaryPath(const QString &folder)
    {
        QString name = folder + u'/' + temporaryPrefix;
        for (int i = 0; i < temporaryLetters; ++i)
            name += QLatin1Char(letters[QRandomGenerator::system()->bounded(36)]);
        return name + temporarySuffix;
    }
    // Whether a name in a folder is one that temporaryPath() gives.
    static bool isTemporaryName(QStringView name)
    {
        if (name.size() != temporaryPrefix.size() + temporaryLetters + temporarySuffix.size() ||
            !name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix))
            return false;
        for (QChar c : name.sliced(temporaryPrefix.size(), temporaryLetters))
            if (!QLatin1String(letters).contains(c))
                return false;
        return true;
    }
    explicit FileSystem(std::chrono::milliseconds longestWait) : m_longestWait(longestWait) {}
    FileSystem() = default;

    // How many names createTemporary() tries before it gives up.
    static constexpr int temporaryAttempts = 100;
    // The largest old file that is written over in place: its bytes are kept
    // in memory until the new ones are on the disk.
    static constexpr qint64 largestInPlace = qint64(256) * 1024 * 1024;

private:
    std::chrono::milliseconds m_longestWait{5000};
    std::function<void()> m_whileWaiting;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr QLatin1String temporaryPrefix{".~tkm-"};
    static constexpr QLatin1String temporarySuffix{".tmp"};
    static constexpr int temporaryLetters = 12;
};

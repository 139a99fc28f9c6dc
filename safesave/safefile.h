// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytesink.h"
#include "filesystem.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

struct SaveFailure
{
    QString reason;   // in Japanese, one line for the status area
    bool oldFileKept; // a file of that name was there, and still is
    // Where the old bytes are, when they could not be put back in place.
    QString backup = {};
};

// What a save did: why it failed, or what to know of the file it wrote.
struct SaveResult
{
    std::optional<SaveFailure> failure;
    QString inPlace;  // written over the old file rather than replacing it: why
    QString noBackup; // written over it with no copy of the old bytes beside it
    QString warning;  // written, but it may not survive a power cut

    // After a save that worked, the lines to show, in Japanese: none for a
    // plain replace.
    QStringList notes() const
    {
        QStringList lines;
        for (const QString &line : {inPlace, noBackup, warning})
            if (!line.isEmpty())
                lines << line;
        return lines;
    }
};

// The safe save: how every file that tkmMaker writes (a drill, a worksheet's
// PDF) reaches the disk, so that a teacher can never lose one.
//
// The usual path, on every platform: the new bytes go to a temporary file in
// the target's folder, are synced, and only then take the target's place in
// one step; a failure at any step leaves the old file as it was, removes the
// temporary file, closes every handle and says why in Japanese.  An
// interruption removes the temporary file and ends the program as it would
// have (InterruptCleanup; ProcessSetup::prepare() installs it).
//   Linux: the temporary file has no name (O_TMPFILE) until it is synced; it
//     is then linked through /proc/self/fd to the target's name, or to a name
//     of its own and renamed over the old file, so that a killed run leaves
//     nothing but in the instant between that link and the rename.  The
//     folder is synced after the rename.
//   Other POSIX systems, and Linux on a file system without unnamed files
//     (FAT, or where /proc is missing): a named file (".~tkm-", twelve
//     letters and ".tmp"), marked as the program's (the extended attribute
//     user.tkmmaker.made) and locked (flock) from its making until it is in
//     place; a later save in the folder removes those that carry the mark,
//     are the user's, have one name and whose lock is free, as the lock dies
//     with the process that held it.  That also takes away what the Linux
//     instant above left, which is marked before it is linked.  Where the
//     file system keeps no extended attributes, nothing is taken away.
//   On both: an old file is held for the moment of the rename with the lock
//     that a save writing it over in place holds (below), so that no such
//     save is under way as it loses its name, to go on writing a file that
//     no name leads to; a save that finds it held waits as that one would,
//     then says that the file is in use.  A new name is given only where no
//     file has it yet (renameat2 with RENAME_NOREPLACE, or a link): a file
//     that another program made there meanwhile stays, and the save says so.
//     SIGINT, SIGTERM and SIGHUP remove a named temporary file; a new
//     name gets what the kernel gives a new file there (the umask, or the
//     folder's default access control list); an old file's mode, access
//     control list and user.* extended attributes, and its owner and group,
//     are carried over; links are followed only where the kernel's rule for
//     protected links would follow them; special files are refused.
//   Windows: WriteFile, FlushFileBuffers, then a rename through the still
//     open handle (SetFileInformationByHandle, with POSIX semantics where the
//     system has them), flushed, so that no moment comes in which another
//     program could open the new file and stop it; the old file's attributes,
//     access control list and time of making are carried over, as
//     ReplaceFileW would.  Where another program (a virus scanner, the search
//     indexer, a backup) holds the old file so that it may not be replaced,
//     the save tries again for a few seconds, then says that the file is in
//     use; a save writing a file over in place is such a program, as its
//     share mode lets nobody delete or rename the file.  A file of the new
//     name that another program made meanwhile stays, and the save says so.
//     The temporary file is marked hidden, system and temporary while
//     it is written (Wine and FAT keep the first two alone), and open shared
//     with nobody, so that no other program can open or remove it; a failed
//     save deletes it as its handle closes; Ctrl+C, Ctrl+Break and the
//     closing of the console or the session have it deleted; a later save
//     removes those of its naming with both the hidden and the system mark
//     that nothing holds and that were last written more than a minute ago.
//     A backup NAME~ carries the system mark alone, and stays in Explorer's
//     view.  The folder's entry is left to NTFS, which
//     journals it.  Paths past MAX_PATH are given to the system in their
//     \\?\ form (WindowsPath), whatever the LongPathsEnabled policy.
//
// The other path, where a new file would not keep what the old one has (an
// owner or group the user cannot give a new file, as in a shared folder with
// the setgid or the sticky bit; other names through hard links; a folder
// that may not be written): the old file is written over in place, held
// against every other save from the reading of its old bytes to the last
// check (POSIX: an open file description lock; Windows: a share mode that
// lets no other writer in); a second save waits for it a few seconds, then
// refuses.  A reader (DrillFileReader) takes the shared side of that lock
// (Windows: a share mode that lets no writer in) and waits as long, so that it
// never reads a file half written over.  Its old bytes are read first and kept
// in memory, and copied to NAME~ beside it where the folder allows (written and
// synced under a temporary name, then named, replacing only a NAME~ that an
// earlier save of the program's left, and only while it is that file: it is
// held open from the look at it, and exchanged with the new one in one step
// (Linux; elsewhere looked at again just before the rename) or deleted
// through its handle (Windows), so that a file another program puts there
// meanwhile stays; the backup is removed afterwards only while its name
// still leads to it); the new bytes, which wait in memory
// until the commit, are written, synced and read back; on any failure the old
// bytes are written back.  Interruptions wait until the file is whole again,
// and then say what was done.  SaveResult::inPlace says that this was done,
// SaveResult::noBackup that no NAME~ could be kept meanwhile; a failure whose
// old bytes could not be put back says where NAME~ is.
//
// What is not guaranteed: a power cut in the moment between the new file
// taking the old one's place and the folder reaching the disk can leave the
// folder with the old file (SaveResult::warning says so when the folder could
// not be synced); a crash or a power cut while a file is written over in place
// can leave it half written, with the old bytes in NAME~ where the folder
// allowed one; SIGKILL leaves a named temporary file (on Windows, a killed
// process its hidden one) for a later save to remove.
class SafeFile : public ByteSink
{
public:
    explicit SafeFile(QString fileName, FileSystem &fileSystem = FileSystem::native());
    ~SafeFile() override; // an uncommitted file is thrown away
    Q_DISABLE_COPY_MOVE(SafeFile)

    bool open();
    bool write(std::string_view bytes) override;
    // Syncs, then puts the file in place.
    bool commit();

    // Why the save failed, once it has.
    const std::optional<SaveFailure> &failure() const { return m_result.failure; }
    // All that the save did, once it is over.
    const SaveResult &result() const { return m_result; }

    // All of a file in one call.
    static SaveResult save(const QString &fileName, QByteArrayView bytes,
                           FileSystem &fileSystem = FileSystem::native());

    // The reason to show for a problem with the file fileName.
    static QString reason(const FileError &error, const QString &fileName);

private:
    bool openInPlace(FileSystem::InPlace why);
    bool commitInPlace();
    bool writeInPlace();
    FileError readWhole(QByteArray &bytes);
    FileError readOld(QByteArray &bytes);
    bool fail(const FileError &error, bool oldFileKept = true, const QString &backup = {});
    void discard();

    QString m_fileName;
    FileSystem &m_fileSystem;
    FileSystem::Target m_target;
    FileSystem::Handle m_handle = -1;
    QString m_temporaryPath; // empty for a file without a name, and in place
    bool m_open = false;
    FileSystem::InPlace m_inPlace = FileSystem::InPlace::No;
    QByteArray m_pending; // in place: the new bytes, written at commit()
    SaveResult m_result;
};

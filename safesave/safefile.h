// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytesink.h"
#include "filesystem.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

struct SaveFailure
{
    QString reason;   // in Japanese, one line for the status area
    bool oldFileKept; // a file of that name was there, and still is
};

// The safe save: how every file that tkmMaker writes (a drill, a worksheet's
// PDF) reaches the disk, so that a teacher can never lose one.
//
// On every platform: the new bytes go to a temporary file in the target's
// folder, are synced, and only then take the target's place in one step; a
// failure at any step leaves the old file as it was, removes the temporary
// file, closes every handle and says why in Japanese.
//   POSIX: write, fdatasync (fsync elsewhere), rename, then fsync of the
//     folder; the old file's mode and, where allowed, its owner and group are
//     carried over; links are followed only where the kernel's rule for
//     protected links would follow them; special files are refused.
//   Windows: WriteFile, FlushFileBuffers, ReplaceFileW (MoveFileExW with
//     write-through for a new name), which keeps the old file's attributes
//     and permissions; the folder's entry is left to NTFS, which journals it.
//
// What is not guaranteed: a power cut in the moment between the new file
// taking the old one's place and the folder reaching the disk can leave the
// folder with the old file; commit() says so when the folder could not be
// synced.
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
    const std::optional<SaveFailure> &failure() const { return m_failure; }
    // After a commit: the file is in place, but may not survive a power cut.
    const QString &warning() const { return m_warning; }

    // All of a file in one call.
    static std::optional<SaveFailure> save(const QString &fileName, QByteArrayView bytes,
                                           FileSystem &fileSystem = FileSystem::native());

    // The reason to show for a problem with the file fileName.
    static QString reason(const FileError &error, const QString &fileName);

private:
    bool fail(const FileError &error);
    void discard();

    QString m_fileName;
    FileSystem &m_fileSystem;
    FileSystem::Target m_target;
    FileSystem::Handle m_handle = -1;
    QString m_temporaryPath;
    bool m_open = false;
    std::optional<SaveFailure> m_failure;
    QString m_warning;
};

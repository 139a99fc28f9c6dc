// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

#include <string_view>

// What went wrong with a file, in terms that the same Japanese reason can be
// given for on every platform.  The platform's own error numbers are turned
// into these in one place each (filesystem_unix.cpp, filesystem_win.cpp).
enum class FileProblem {
    None,
    FolderMissing,     // the folder of the name does not exist
    WorkingFolderGone, // the folder the program works in was deleted
    NotAFolder,        // a part of the path is a file
    NoPermission,
    ReadOnlyFileSystem,
    IsAFolder,         // a folder has the name
    TargetReadOnly,    // the old file may not be written
    FolderNotWritable, // the old file may be written, its folder may not
    NotARegularFile,   // a device, a named pipe or a socket has the name
    UnsafeLink,        // a link that another user planted in a shared folder
    TooManyLinks,
    DiskFull,
    FileTooLarge,
    NameTooLong,
    InvalidName,
    InUse,       // another program holds the file
    DeviceError, // the disk failed to keep what was written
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
    };

    virtual ~FileSystem() = default;

    static FileSystem &native();

    // Follows the links that may be followed; refuses what cannot be replaced
    // by a regular file.
    virtual FileError resolve(const QString &name, Target &target) = 0;
    // A new, empty, private file in `folder` under a short name of its own.
    virtual FileError createTemporary(const QString &folder, Handle &handle, QString &path) = 0;
    virtual FileError write(Handle handle, std::string_view bytes) = 0;
    // Gives the new file the old one's permissions and, where the system
    // allows, its owner; a new name gets what the user's defaults give.
    virtual void carryOver(Handle handle, const Target &target) = 0;
    // Returns once the bytes are on the disk.
    virtual FileError sync(Handle handle) = 0;
    virtual FileError close(Handle handle) = 0;
    // Puts the file at `temporary` in the target's place in one step.
    virtual FileError replace(const QString &temporary, const Target &target) = 0;
    // Returns once the folder's new entry is on the disk.
    virtual FileError syncFolder(const QString &folder) = 0;
    virtual void remove(const QString &path) = 0;

protected:
    // A new name for a temporary file in `folder`: ".tkm-" and eight random
    // letters or digits.  Short and of its own rather than made from the
    // target's name, so that a target whose name is as long as the system
    // allows can still be replaced.
    static QString temporaryPath(const QString &folder)
    {
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QString name = folder + QStringLiteral("/.tkm-");
        for (int i = 0; i < 8; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
        return name;
    }
    // How many names createTemporary() tries before it gives up.
    static constexpr int temporaryAttempts = 100;
};

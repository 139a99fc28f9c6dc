// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "filesystem.h"

#include <QStringList>

// The system's own file calls, one of which can be told to fail: what a
// failing disk, a full one or an unplugged stick does to a save.
class FaultyFileSystem : public FileSystem
{
public:
    enum class Call { None, Resolve, CreateTemporary, Write, Sync, Close, Replace, SyncFolder };

    FaultyFileSystem(Call failing = Call::None, FileProblem problem = FileProblem::DeviceError)
        : failing(failing), problem(problem)
    {
    }

    FileError resolve(const QString &name, Target &target) override
    {
        calls << QStringLiteral("resolve");
        return fault(Call::Resolve, FileSystem::native().resolve(name, target));
    }
    FileError createTemporary(const QString &folder, Handle &handle, QString &path) override
    {
        calls << QStringLiteral("createTemporary");
        if (failing == Call::CreateTemporary)
            return {problem, 0, folder};
        const FileError error = FileSystem::native().createTemporary(folder, handle, path);
        if (!error.failed())
            temporaries << path;
        return error;
    }
    FileError write(Handle handle, std::string_view bytes) override
    {
        calls << QStringLiteral("write");
        return fault(Call::Write, FileSystem::native().write(handle, bytes));
    }
    void carryOver(Handle handle, const Target &target) override
    {
        calls << QStringLiteral("carryOver");
        FileSystem::native().carryOver(handle, target);
    }
    FileError sync(Handle handle) override
    {
        calls << QStringLiteral("sync");
        return fault(Call::Sync, FileSystem::native().sync(handle));
    }
    FileError close(Handle handle) override
    {
        calls << QStringLiteral("close");
        // The handle is closed even when the close is made to fail, as the
        // system does: a failed close still lets go of the file.
        return fault(Call::Close, FileSystem::native().close(handle));
    }
    FileError replace(const QString &temporary, const Target &target) override
    {
        calls << QStringLiteral("replace");
        if (failing == Call::Replace)
            return {problem, 0, target.path};
        return FileSystem::native().replace(temporary, target);
    }
    FileError syncFolder(const QString &folder) override
    {
        calls << QStringLiteral("syncFolder");
        return fault(Call::SyncFolder, FileSystem::native().syncFolder(folder));
    }
    void remove(const QString &path) override
    {
        calls << QStringLiteral("remove");
        FileSystem::native().remove(path);
    }

    Call failing;
    FileProblem problem;
    QStringList calls;
    QStringList temporaries;

private:
    FileError fault(Call call, FileError real) const
    {
        if (call == failing && !real.failed())
            return {problem, 0, {}};
        return real;
    }
};

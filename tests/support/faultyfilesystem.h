// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "filesystem.h"

#include <QStringList>

#include <functional>
#include <optional>

// The system's own file calls, one of which can be told to fail: what a
// failing disk, a full one or an unplugged stick does to a save.  `before`
// runs before each call, for what happens meanwhile (a folder deleted, a
// signal).
class FaultyFileSystem : public FileSystem
{
public:
    enum class Call {
        None,
        Resolve,
        CreateTemporary,
        Write,
        Sync,
        Replace,
        Close,
        SyncFolder,
        OpenInPlace,
        ReadAll,
        Overwrite,
        KeepBackup,
    };

    FaultyFileSystem(Call failing = Call::None, FileProblem problem = FileProblem::DeviceError,
                     FileSystem &base = FileSystem::native())
        : failing(failing), problem(problem), m_base(base)
    {
    }

    FileError readSmallFile(const QString &name, qint64 largest, QByteArray &bytes) override
    {
        return m_base.readSmallFile(name, largest, bytes);
    }
    FileError resolve(const QString &name, Target &target) override
    {
        return fault(Call::Resolve, [&] {
            const FileError error = m_base.resolve(name, target);
            if (!error.failed() && target.exists && inPlace)
                target.inPlace = *inPlace;
            return error;
        });
    }
    void removeAbandoned(const QString &folder) override { m_base.removeAbandoned(folder); }
    FileError createTemporary(const Target &target, Handle &handle, QString &path) override
    {
        return fault(Call::CreateTemporary, [&] {
            const FileError error = m_base.createTemporary(target, handle, path);
            if (!error.failed() && !path.isEmpty())
                temporaries << path;
            return error;
        });
    }
    FileError write(Handle handle, std::string_view bytes) override
    {
        return fault(Call::Write, [&] { return m_base.write(handle, bytes); });
    }
    void carryOver(Handle handle, const Target &target) override
    {
        calls << QStringLiteral("carryOver");
        m_base.carryOver(handle, target);
    }
    FileError sync(Handle handle) override
    {
        return fault(Call::Sync, [&] { return m_base.sync(handle); });
    }
    FileError replace(Handle handle, const QString &temporary, const Target &target) override
    {
        return fault(Call::Replace, [&] { return m_base.replace(handle, temporary, target); });
    }
    FileError close(Handle handle) override
    {
        // The handle is closed even when the close is made to fail, as the
        // system does: a failed close still lets go of the file.
        return fault(
            Call::Close, [&] { return m_base.close(handle); }, true);
    }
    FileError syncFolder(const QString &folder) override
    {
        return fault(Call::SyncFolder, [&] { return m_base.syncFolder(folder); });
    }
    void remove(const QString &path) override
    {
        calls << QStringLiteral("remove");
        m_base.remove(path);
    }
    FileError openInPlace(const Target &target, Handle &handle) override
    {
        return fault(Call::OpenInPlace, [&] { return m_base.openInPlace(target, handle); });
    }
    FileError readAll(Handle handle, QByteArray &bytes) override
    {
        return fault(Call::ReadAll, [&] { return m_base.readAll(handle, bytes); });
    }
    FileError overwrite(Handle handle, QByteArrayView bytes) override
    {
        return fault(Call::Overwrite, [&] { return m_base.overwrite(handle, bytes); });
    }
    FileError keepBackup(const Target &target, QByteArrayView bytes, QString &path) override
    {
        return fault(Call::KeepBackup, [&] { return m_base.keepBackup(target, bytes, path); });
    }

    Call failing;
    FileProblem problem;
    int passes = 0;                 // how many calls of that kind work before the first fails
    int failures = 1 << 30;         // how many fail then
    std::optional<InPlace> inPlace; // what resolve() says of an old file, in place of the system
    std::function<void(Call)> before;
    QStringList calls;
    QStringList temporaries;

private:
    static QString nameOf(Call call)
    {
        static const char *const names[] = {
            "none",  "resolve",    "createTemporary", "write",   "sync",      "replace",
            "close", "syncFolder", "openInPlace",     "readAll", "overwrite", "keepBackup",
        };
        return QString::fromLatin1(names[int(call)]);
    }

    // A failing call fails before it reaches the system, but for a close,
    // which the system always carries out.
    FileError fault(Call call, const std::function<FileError()> &real, bool carriedOut = false)
    {
        calls << nameOf(call);
        if (before)
            before(call);
        bool fails = false;
        if (call == failing && passes > 0)
            --passes;
        else if (call == failing && failures > 0)
            fails = failures-- > 0;
        if (!fails)
            return real();
        if (carriedOut)
            real();
        return {problem, 0, {}};
    }

    FileSystem &m_base;
};

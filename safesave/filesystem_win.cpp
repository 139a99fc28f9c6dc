// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe save's file calls on Windows.

#include "filesystem.h"

#include <iterator>
#include <windows.h>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

QString folderOf(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? path.left(1) : path.left(slash);
}

FileError fromLastError(DWORD number, const QString &path)
{
    FileError error{FileProblem::Other, qint64(number), path};
    switch (number) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        error.problem = FileProblem::FolderMissing;
        break;
    case ERROR_DIRECTORY:
        error.problem = FileProblem::NotAFolder;
        break;
    case ERROR_ACCESS_DENIED:
        error.problem = FileProblem::NoPermission;
        break;
    case ERROR_WRITE_PROTECT:
        error.problem = FileProblem::ReadOnlyFileSystem;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        error.problem = FileProblem::InUse;
        break;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        error.problem = FileProblem::DiskFull;
        break;
    case ERROR_FILE_TOO_LARGE:
        error.problem = FileProblem::FileTooLarge;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        error.problem = FileProblem::NameTooLong;
        break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        error.problem = FileProblem::InvalidName;
        break;
    case ERROR_CANT_RESOLVE_FILENAME:
        error.problem = FileProblem::TooManyLinks;
        break;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEVICE_NOT_CONNECTED:
        error.problem = FileProblem::DeviceError;
        break;
    default:
        break;
    }
    return error;
}

FileError failed(const QString &path)
{
    return fromLastError(GetLastError(), path);
}

// The whole path, for calls that do not take one relative to the working
// folder reliably (Wine's ReplaceFileW does not).
QString fullPath(const QString &path)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(wide(path), DWORD(std::size(buffer)), buffer, nullptr);
    if (length == 0 || length >= std::size(buffer))
        return path;
    return QString::fromWCharArray(buffer, qsizetype(length));
}

bool isFile(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A part of the path longer than NTFS allows, 255 UTF-16 units.
bool hasTooLongPart(const QString &path)
{
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'/' || path[i] == u'\\') {
            if (i - partStart > 255)
                return true;
            partStart = i + 1;
        }
    }
    return false;
}

// The names that Windows keeps for its devices, with any extension: a file
// named CON.tkm cannot be made, and writing to it would reach the console.
bool isDeviceName(QStringView fileName)
{
    static const char16_t *const devices[] = {u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2",
                                              u"COM3", u"COM4", u"COM5", u"COM6", u"COM7", u"COM8",
                                              u"COM9", u"LPT1", u"LPT2", u"LPT3", u"LPT4", u"LPT5",
                                              u"LPT6", u"LPT7", u"LPT8", u"LPT9"};
    const QStringView stem = fileName.left(fileName.indexOf(u'.')).trimmed();
    for (const char16_t *device : devices)
        if (stem.compare(QStringView(device), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Characters that no Windows file name may hold.  The name is checked here
// rather than left to the system, which drops a trailing dot or space and
// takes a colon for a stream of another file.
bool isValidName(const QString &path)
{
    if (!QStringView(path).isValidUtf16())
        return false;
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView fileName = QStringView(path).mid(slash + 1);
    // A drive letter ("C:") is the only colon a path may hold, at its start.
    const QStringView folder = QStringView(path).left(qMax<qsizetype>(slash, 0));
    for (qsizetype i = 0; i < folder.size(); ++i)
        if (folder[i] == u':' && i != 1)
            return false;
    for (QChar c : fileName)
        if (c.unicode() < 32 || QStringView(u"<>:\"|?*").contains(c))
            return false;
    if (fileName.endsWith(u'.') || fileName.endsWith(u' '))
        return false;
    return !isDeviceName(fileName);
}

class WindowsFileSystem : public FileSystem
{
public:
    FileError resolve(const QString &name, Target &target) override
    {
        target = Target{name, folderOf(name)};
        if (name.isEmpty() || !isValidName(name))
            return {FileProblem::InvalidName, 0, name};
        // Said here, as the system's answer differs: a missing path from some.
        if (hasTooLongPart(name))
            return {FileProblem::NameTooLong, 0, name};
        const DWORD attributes = GetFileAttributesW(wide(name));
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND)
                return {}; // a new file; whether its folder exists shows when it is made
            if (error == ERROR_PATH_NOT_FOUND && isFile(target.folder))
                return {FileProblem::NotAFolder, 0, target.folder};
            if (error == ERROR_PATH_NOT_FOUND)
                return fromLastError(error, target.folder);
            return fromLastError(error, name);
        }
        // A link is replaced by a file, as Windows' own programs do; what it
        // pointed to stays as it was.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return {FileProblem::IsAFolder, 0, name};
        target.exists = true;
        target.mode = attributes;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return {FileProblem::TargetReadOnly, 0, name};
        return {};
    }

    FileError createTemporary(const QString &folder, Handle &handle, QString &path) override
    {
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            path = temporaryPath(folder);
            const HANDLE file = CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                handle = reinterpret_cast<Handle>(file);
                return {};
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return fromLastError(error, folder);
        }
        return {FileProblem::Other, ERROR_FILE_EXISTS, folder};
    }

    FileError write(Handle handle, std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const DWORD chunk = DWORD(qMin<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes.data(), chunk, &written,
                           nullptr))
                return failed({});
            if (written == 0)
                return fromLastError(ERROR_DISK_FULL, {});
            bytes.remove_prefix(written);
        }
        return {};
    }

    void carryOver(Handle, const Target &) override
    {
        // ReplaceFileW gives the new file the old one's attributes and
        // permissions when it takes its place.
    }

    FileError sync(Handle handle) override
    {
        return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) ? FileError{} : failed({});
    }

    FileError close(Handle handle) override
    {
        return CloseHandle(reinterpret_cast<HANDLE>(handle)) ? FileError{} : failed({});
    }

    FileError replace(const QString &temporary, const Target &target) override
    {
        if (target.exists) {
            if (ReplaceFileW(wide(fullPath(target.path)), wide(fullPath(temporary)), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
                return {};
            return failed(target.path);
        }
        if (MoveFileExW(wide(temporary), wide(target.path), MOVEFILE_WRITE_THROUGH))
            return {};
        return failed(target.path);
    }

    FileError syncFolder(const QString &) override
    {
        // The folder's entry is the file system's own business on Windows:
        // NTFS journals it, and the move above writes through.
        return {};
    }

    void remove(const QString &path) override { DeleteFileW(wide(path)); }
};

} // namespace

FileSystem &FileSystem::native()
{
    static WindowsFileSystem system;
    return system;
}

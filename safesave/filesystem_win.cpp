// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe save's file calls on Windows.  The temporary file is marked
// hidden, system and temporary while it is written, and open, shared with nobody, from
// its making until it has taken the old file's place through that same
// handle: no other program can open it, hold it or remove it on the way.  A
// later save takes away those that nothing holds.  Every path goes to the
// system through WindowsPath::native(), so that none is too long for it.

#include "filesystem.h"
#include "interruptcleanup.h"
#include "windowspath.h"

#include <aclapi.h>
#include <windows.h>

#include <chrono>
#include <cstring>

namespace {

using WindowsPath::wide;

// The path as the system is to be given it.
QString sys(const QString &path)
{
    return WindowsPath::native(path);
}

// Where the last part of a path begins, after either separator; -1 when
// the path has no folder part.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

QString folderOf(const QString &path)
{
    const qsizetype slash = lastSeparator(path);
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

bool isFile(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(wide(sys(path)));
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

QStringView fileNameOf(const QString &path)
{
    return QStringView(path).mid(lastSeparator(path) + 1);
}

// Characters that no Windows file name may hold.  The name is checked here
// rather than left to the system, which drops a trailing dot or space and
// takes a colon for a stream of another file.
bool isValidName(const QString &path)
{
    if (!QStringView(path).isValidUtf16())
        return false;
    const qsizetype slash = lastSeparator(path);
    const QStringView fileName = fileNameOf(path);
    // A drive letter ("C:") is the only colon a path may hold, at its start.
    const QStringView folder = QStringView(path).left(qMax<qsizetype>(slash, 0));
    for (qsizetype i = 0; i < folder.size(); ++i)
        if (folder[i] == u':' && i != 1)
            return false;
    for (QChar c : fileName)
        if (c.unicode() < 32 || QStringView(u"<>:\"|?*").contains(c))
            return false;
    return !fileName.endsWith(u'.') && !fileName.endsWith(u' ');
}

// What a handle of this file system stands for: the open file, closed by
// close().  A temporary file that close() finds still under its own name is
// thrown away: deleted as its handle closes, so that no program can open it
// in between and keep it there.
struct OpenFile
{
    HANDLE file = INVALID_HANDLE_VALUE;
    QString path; // a temporary file's until it is in place, for the cleanups
    DWORD unmarked = ERROR_INVALID_FUNCTION; // how carryOver() took its marks away
};

OpenFile &openFile(FileSystem::Handle handle)
{
    return *reinterpret_cast<OpenFile *>(handle);
}

FileSystem::Handle handleOf(HANDLE file, const QString &path = {})
{
    return reinterpret_cast<FileSystem::Handle>(new OpenFile{file, path});
}

bool closeFile(OpenFile &open)
{
    if (open.file == INVALID_HANDLE_VALUE)
        return true;
    if (!open.path.isEmpty()) {
        FILE_DISPOSITION_INFO dispose = {TRUE};
        SetFileInformationByHandle(open.file, FileDispositionInfo, &dispose, sizeof dispose);
    }
    const bool closed = CloseHandle(open.file);
    open.file = INVALID_HANDLE_VALUE;
    // Gone with its handle: an interruption has nothing left to remove, and
    // whatever has the name from now on is not the save's.
    if (!open.path.isEmpty())
        InterruptCleanup::forget(open.path);
    return closed;
}

FileError writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(qMin<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return failed({});
        if (written == 0)
            return fromLastError(ERROR_DISK_FULL, {});
        bytes.remove_prefix(written);
    }
    return {};
}

FileError readFrom(HANDLE file, qint64 largest, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    while (true) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, DWORD(sizeof buffer), &count, nullptr))
            return failed({});
        if (count == 0)
            return {};
        if (bytes.size() + qint64(count) > largest)
            return {FileProblem::FileTooLarge, 0, {}};
        bytes.append(buffer, qsizetype(count));
    }
}

bool rewind(HANDLE file)
{
    LARGE_INTEGER start = {};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

// How long a temporary file that no program holds is left alone after its
// last write, as a margin: a live save holds its file open, shared with
// nobody, until it is in place, so that it could not be deleted anyway.
constexpr qint64 abandonedAfter100ns = qint64(60) * 10'000'000;

// The marks that a temporary file carries from its making until carryOver():
// hidden and system, which NTFS, FAT and Wine all keep and which no one gives
// a file of their own by hand, beside its name; temporary too, where the file
// system keeps that (NTFS).  removeAbandoned() takes only files with both
// of the first.
constexpr DWORD temporaryMarks =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
constexpr DWORD ownMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Runs attempt() until it no longer fails with one of the errors of a file
// that another program holds, or until the file system's longestWait() has
// passed; its last error.
// Other programs let go soon: a virus scanner, the search indexer, a backup
// such as OneDrive's or Explorer read a file for a moment after it changes,
// and hold it without letting it be replaced meanwhile (FileSystem's
// longestWait(), a few seconds).
template <typename Attempt> DWORD whileBusy(const FileSystem &system, Attempt attempt)
{
    const ULONGLONG busyForMs = ULONGLONG(system.longestWait().count());
    const ULONGLONG started = GetTickCount64();
    for (DWORD pause = 5;; pause = qMin<DWORD>(pause * 2, 50)) {
        const DWORD error = attempt();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          error == ERROR_USER_MAPPED_FILE;
        if (!busy || GetTickCount64() - started >= busyForMs)
            return error;
        Sleep(pause);
        system.whileWaiting();
    }
}

// Whether another program holds the file open for reading, writing or
// deleting, so that it can neither be opened alone nor be replaced; the error
// of the attempt to open it alone otherwise (none when nothing holds it).
DWORD heldElsewhere(const QString &path)
{
    const HANDLE file = CreateFileW(wide(sys(path)), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// FILE_INFO_BY_HANDLE_CLASS's FileRenameInfoEx, which MinGW's headers keep
// for newer targets than the one built for.
constexpr auto fileRenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);

// Gives the open file `file` the name `destination` (a whole path) in one
// step, over an old file of that name if `overOld`; the system's error.
// Through the handle, so that no moment comes in which the file is closed
// and another program could open it and stop the rename.  Where the system
// knows POSIX semantics (Windows 10 1709 and later, on NTFS), a reader that
// lets the old file be deleted does not stop it either.
DWORD renameOpen(HANDLE file, const QString &destination, bool overOld)
{
    const qsizetype nameBytes = destination.size() * qsizetype(sizeof(wchar_t));
    // FILE_RENAME_INFO holds the first character and the room of the end.
    QByteArray buffer(qsizetype(sizeof(FILE_RENAME_INFO)) + nameBytes, '\0');
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(nameBytes);
    std::memcpy(rename->FileName, destination.utf16(), size_t(nameBytes));
    rename->Flags =
        FILE_RENAME_FLAG_POSIX_SEMANTICS | (overOld ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS : 0);
    if (SetFileInformationByHandle(file, fileRenameInfoEx, rename, DWORD(buffer.size())))
        return ERROR_SUCCESS;
    // Where that is not known (older systems, FAT, shares, Wine), each says
    // so with an error of its own: the rename as every system knows it, whose
    // error is then the one that counts.
    rename->Flags = 0;
    rename->ReplaceIfExists = overOld;
    if (SetFileInformationByHandle(file, FileRenameInfo, rename, DWORD(buffer.size())))
        return ERROR_SUCCESS;
    return GetLastError();
}

// Gives the open temporary file the name `path` through its handle, over an
// old file of that name if `overOld`, waiting a few seconds for another
// program that holds the old file; the system's error.
DWORD place(OpenFile &open, const QString &temporary, const QString &path, bool overOld,
            const FileSystem &system)
{
    const QString destination = WindowsPath::native(WindowsPath::full(path));
    return whileBusy(system, [&]() -> DWORD {
        // Placed and forgotten in one step for an interruption, which would
        // otherwise delete the placed file through the handle.
        const InterruptCleanup::Hold hold;
        const DWORD renamed = renameOpen(open.file, destination, overOld);
        if (renamed == ERROR_SUCCESS) {
            InterruptCleanup::forget(temporary);
            open.path.clear();
            return renamed;
        }
        // Refused as access is refused where the old file is open elsewhere
        // (without POSIX semantics, also by a reader that lets it be
        // deleted): then it is waited for like a file in use.
        if (renamed == ERROR_ACCESS_DENIED && overOld &&
            heldElsewhere(path) == ERROR_SHARING_VIOLATION)
            return ERROR_SHARING_VIOLATION;
        return renamed;
    });
}

// The access control list of an open file, with whether it is protected
// from what its folder passes on; freed with LocalFree().
struct AccessList
{
    PACL list = nullptr;
    bool isProtected = false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
};

bool accessListOf(HANDLE file, AccessList &access)
{
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &access.list, nullptr, &access.descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(access.descriptor, &control, &revision);
    access.isProtected = control & SE_DACL_PROTECTED;
    return true;
}

// Whether every entry of `list` is in `in` too, byte for byte.
bool entriesWithin(PACL list, PACL in)
{
    if (!list)
        return !in;
    if (!in)
        return false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void *entry = nullptr;
        if (!GetAce(list, i, &entry))
            return false;
        const WORD size = static_cast<ACE_HEADER *>(entry)->AceSize;
        bool found = false;
        for (DWORD j = 0; j < in->AceCount && !found; ++j) {
            void *other = nullptr;
            found = GetAce(in, j, &other) && static_cast<ACE_HEADER *>(other)->AceSize == size &&
                    std::memcmp(entry, other, size) == 0;
        }
        if (!found)
            return false;
    }
    return true;
}

// Gives `fresh` the access control list of `old`, as ReplaceFileW would: a
// drill that the teacher shared with colleagues, or kept from them, stays
// so.  Only where the old list has something that the folder did not give
// the new file as well: Wine makes up lists from the Unix permissions, and a
// list given back becomes other permissions (0640 came back as 0775).
void carryAccess(HANDLE old, HANDLE fresh)
{
    AccessList was, is;
    if (accessListOf(old, was) && accessListOf(fresh, is) &&
        (was.isProtected || !entriesWithin(was.list, is.list)))
        SetSecurityInfo(fresh, SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION |
                            (was.isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                             : UNPROTECTED_DACL_SECURITY_INFORMATION),
                        nullptr, nullptr, was.list, nullptr);
    LocalFree(was.descriptor);
    LocalFree(is.descriptor);
}

// The marks of the old file that the new one keeps: read-only is refused
// before, and the temporary mark is the new file's own.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

qint64 ticks(const FILETIME &time)
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

class WindowsFileSystem : public FileSystem
{
public:
    FileError readSmallFile(const QString &name, qint64 largest, QByteArray &bytes) override
    {
        if (name.isEmpty() || !QStringView(name).isValidUtf16())
            return {FileProblem::InvalidName, 0, name};
        // Opened, a device name would be the console or a port.
        if (WindowsPath::isDeviceName(fileNameOf(name)))
            return {FileProblem::DeviceName, 0, name};
        const QString path = sys(name);
        const DWORD attributes = GetFileAttributesW(wide(path));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {FileProblem::IsAFolder, 0, name};
        // Shared with every other reader, and with a save that replaces it,
        // so that reading a drill never stops a save of it; not with a
        // writer, so that a save writing it over in place (whose share mode
        // lets no writer in) is waited for rather than read half written.
        HANDLE file = INVALID_HANDLE_VALUE;
        const DWORD opened = whileBusy(*this, [&]() -> DWORD {
            file = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        });
        if (file == INVALID_HANDLE_VALUE)
            return fromLastError(opened, name);
        FileError error;
        LARGE_INTEGER size = {};
        if (GetFileType(file) != FILE_TYPE_DISK)
            error = {FileProblem::NotARegularFile, 0, name};
        else if (!GetFileSizeEx(file, &size))
            error = failed(name);
        else if (size.QuadPart > largest)
            error = {FileProblem::FileTooLarge, 0, name};
        else
            error = readFrom(file, largest, bytes);
        error.path = name;
        CloseHandle(file);
        return error;
    }

    FileError resolve(const QString &name, Target &target) override
    {
        target = Target{name, folderOf(name)};
        if (name.isEmpty() || !isValidName(name))
            return {FileProblem::InvalidName, 0, name};
        if (WindowsPath::isDeviceName(fileNameOf(name)))
            return {FileProblem::DeviceName, 0, fileNameOf(name).toString()};
        // Said here, as the system's answer differs: a missing path from some.
        if (hasTooLongPart(name))
            return {FileProblem::NameTooLong, 0, name};
        const DWORD attributes = GetFileAttributesW(wide(sys(name)));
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
        if (linkCount(name) > 1)
            target.inPlace = InPlace::OtherNames;
        return {};
    }

    void removeAbandoned(const QString &folder) override
    {
        WIN32_FIND_DATAW found;
        const QString pattern = folder + QStringLiteral("\\.~tkm-*");
        const HANDLE search = FindFirstFileW(wide(sys(pattern)), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        do {
            const QString name = QString::fromWCharArray(found.cFileName);
            // Marked as the save made it; a live save's file is open, shared
            // with nobody, and may not be deleted while it is.
            if (isTemporaryName(name) && (found.dwFileAttributes & ownMarks) == ownMarks &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                ticks(now) - ticks(found.ftLastWriteTime) > abandonedAfter100ns)
                DeleteFileW(wide(sys(folder + u'\\' + name)));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    FileError createTemporary(const Target &target, Handle &handle, QString &path) override
    {
        const QString &folder = target.folder;
        // DELETE, so that it can take the old file's place and be thrown away
        // through its handle; the access control list's rights, so that it
        // can be given the old file's (where the system refuses them, a file
        // without them).
        const DWORD withAccessList = GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC;
        DWORD access = withAccessList;
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            path = sys(temporaryPath(folder));
            const InterruptCleanup::Hold hold;
            const int slot = InterruptCleanup::reserve();
            // Shared with nobody: no other program may open or delete it.
            const HANDLE file =
                CreateFileW(wide(path), access, 0, nullptr, CREATE_NEW, temporaryMarks, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                InterruptCleanup::publish(slot, path, reinterpret_cast<qintptr>(file));
                handle = handleOf(file, path);
                return {};
            }
            const DWORD error = GetLastError();
            InterruptCleanup::cancel(slot);
            if (error == ERROR_ACCESS_DENIED && access == withAccessList) {
                access = GENERIC_WRITE | DELETE;
                continue;
            }
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return fromLastError(error, folder);
        }
        return {FileProblem::Other, ERROR_FILE_EXISTS, folder};
    }

    FileError write(Handle handle, std::string_view bytes) override
    {
        return writeAll(openFile(handle).file, bytes);
    }

    void carryOver(Handle handle, const Target &target) override
    {
        // What ReplaceFileW would keep of the old file: its marks, its access
        // control list and when it was made.  The marks of a temporary file
        // go, as the new name would keep them.
        const HANDLE fresh = openFile(handle).file;
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (target.exists) {
            if (const DWORD kept = target.mode & keptAttributes)
                basic.FileAttributes = kept;
            const HANDLE old =
                CreateFileW(wide(sys(target.path)), FILE_READ_ATTRIBUTES | READ_CONTROL,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (old != INVALID_HANDLE_VALUE) {
                FILE_BASIC_INFO was = {};
                if (GetFileInformationByHandleEx(old, FileBasicInfo, &was, sizeof was))
                    basic.CreationTime = was.CreationTime;
                carryAccess(old, fresh);
                CloseHandle(old);
            }
        }
        openFile(handle).unmarked =
            SetFileInformationByHandle(fresh, FileBasicInfo, &basic, sizeof basic) ? ERROR_SUCCESS
                                                                                   : GetLastError();
    }

    FileError sync(Handle handle) override
    {
        return FlushFileBuffers(openFile(handle).file) ? FileError{} : failed({});
    }

    FileError replace(Handle handle, const QString &temporary, const Target &target) override
    {
        OpenFile &open = openFile(handle);
        // Still hidden as a temporary file, the drill would seem lost.
        if (open.unmarked != ERROR_SUCCESS)
            return fromLastError(open.unmarked, target.path);
        const DWORD error = place(open, temporary, target.path, target.exists, *this);
        // A file that another program made under the new name meanwhile is
        // its own: it stays, and the save says why it did not.
        if (!target.exists && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
            return {FileProblem::MadeMeanwhile, qint64(error), target.path};
        if (error != ERROR_SUCCESS) {
            const bool folderGone = error == ERROR_PATH_NOT_FOUND ||
                                    (error == ERROR_FILE_NOT_FOUND && !isFile(temporary));
            return fromLastError(error, folderGone ? target.folder : target.path);
        }
        // The new name on the disk before the save says it is done, as a
        // move with write-through would have it.
        FlushFileBuffers(open.file);
        return {};
    }

    FileError close(Handle handle) override
    {
        OpenFile *open = &openFile(handle);
        const bool closed = closeFile(*open);
        const DWORD error = GetLastError();
        delete open;
        return closed ? FileError{} : fromLastError(error, {});
    }

    FileError syncFolder(const QString &) override
    {
        // The folder's entry is the file system's own business on Windows:
        // NTFS journals it, and replace() flushed the renamed file.
        return {};
    }

    void remove(const QString &path) override
    {
        // A backup that a scanner glances at as it is removed is waited for,
        // as the old file is, rather than left beside the drill; the one that
        // keepBackup() placed goes only while it is that file, as another
        // program may have put one of its own under the name.
        const QString name = sys(path);
        if (path == m_backup.path) {
            m_backup.path.clear();
            HANDLE file = INVALID_HANDLE_VALUE;
            whileBusy(*this, [&]() -> DWORD {
                file = CreateFileW(
                    wide(name), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
                return file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
            });
            if (file == INVALID_HANDLE_VALUE)
                return;
            BY_HANDLE_FILE_INFORMATION there = {};
            if (GetFileInformationByHandle(file, &there) &&
                there.dwVolumeSerialNumber == m_backup.volume &&
                ((quint64(there.nFileIndexHigh) << 32) | there.nFileIndexLow) == m_backup.index) {
                FILE_DISPOSITION_INFO dispose = {TRUE};
                SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
            }
            CloseHandle(file);
            return;
        }
        whileBusy(*this, [&]() -> DWORD {
            return DeleteFileW(wide(name)) ? ERROR_SUCCESS : GetLastError();
        });
        InterruptCleanup::forget(path);
    }

    FileError openInPlace(const Target &target, Handle &handle) override
    {
        // Others may read it meanwhile, but no one else write it: another
        // save waits here until this one is done (or gives up, and says so).
        const QString path = sys(target.path);
        HANDLE file = INVALID_HANDLE_VALUE;
        const DWORD error = whileBusy(*this, [&]() -> DWORD {
            file = CreateFileW(wide(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        });
        if (error != ERROR_SUCCESS)
            return fromLastError(error, target.path);
        if (GetFileType(file) != FILE_TYPE_DISK) {
            CloseHandle(file);
            return {FileProblem::NotARegularFile, 0, target.path};
        }
        handle = handleOf(file);
        return {};
    }

    FileError readAll(Handle handle, QByteArray &bytes) override
    {
        const HANDLE file = openFile(handle).file;
        // Refused before a byte of it is in memory.
        LARGE_INTEGER size = {};
        if (!GetFileSizeEx(file, &size))
            return failed({});
        if (size.QuadPart > largestInPlace)
            return {FileProblem::FileTooLarge, 0, {}};
        if (!rewind(file))
            return failed({});
        return readFrom(file, largestInPlace, bytes);
    }

    FileError overwrite(Handle handle, QByteArrayView bytes) override
    {
        const HANDLE file = openFile(handle).file;
        if (!rewind(file))
            return failed({});
        if (const FileError error =
                writeAll(file, std::string_view(bytes.data(), size_t(bytes.size())));
            error.failed())
            return error;
        return SetEndOfFile(file) ? FileError{} : failed({});
    }

    FileError keepBackup(const Target &target, QByteArrayView bytes, QString &path) override
    {
        path = target.path + u'~';
        // Whole and on the disk before it has the backup's name, and marked
        // as this program's, so that a later save may replace it if this one
        // is killed: a NAME~ of anyone else stays, and the save says it kept
        // no backup.  The stale one is held open, shared with nobody, from
        // the look at it to its deleting through that handle, so that no
        // other program's file can take its place meanwhile; a file that
        // another program makes under the name before the new backup has it
        // stays too.
        HANDLE stale = INVALID_HANDLE_VALUE;
        if (GetFileAttributesW(wide(sys(path))) != INVALID_FILE_ATTRIBUTES) {
            stale = ownBackup(path);
            if (stale == INVALID_HANDLE_VALUE)
                return {FileProblem::Other, ERROR_FILE_EXISTS, path};
        }
        Handle handle = -1;
        QString temporary;
        FileError error = createTemporary(Target{path, target.folder}, handle, temporary);
        if (error.failed()) {
            if (stale != INVALID_HANDLE_VALUE)
                CloseHandle(stale);
            return error;
        }
        OpenFile &open = openFile(handle);
        error = writeAll(open.file, std::string_view(bytes.data(), size_t(bytes.size())));
        if (!error.failed() && !FlushFileBuffers(open.file))
            error = failed(path);
        if (!error.failed()) {
            FILE_BASIC_INFO basic = {};
            basic.FileAttributes = backupMark;
            if (!SetFileInformationByHandle(open.file, FileBasicInfo, &basic, sizeof basic))
                error = failed(path);
        }
        if (stale != INVALID_HANDLE_VALUE) {
            FILE_DISPOSITION_INFO dispose = {!error.failed()};
            if (!error.failed() &&
                !SetFileInformationByHandle(stale, FileDispositionInfo, &dispose, sizeof dispose))
                error = failed(path);
            CloseHandle(stale);
        }
        if (!error.failed()) {
            const DWORD renamed = place(open, temporary, path, false, *this);
            if (renamed != ERROR_SUCCESS)
                error = fromLastError(renamed, path);
        }
        BY_HANDLE_FILE_INFORMATION placed = {};
        if (!error.failed() && GetFileInformationByHandle(open.file, &placed))
            m_backup = {path, placed.dwVolumeSerialNumber,
                        (quint64(placed.nFileIndexHigh) << 32) | placed.nFileIndexLow};
        // Thrown away as it closes where it did not take the name.
        close(handle);
        return error;
    }

private:
    // The mark of a backup of this program's: the system mark alone, which
    // NTFS, FAT and Wine keep, and which leaves it in Explorer's view (hidden
    // and system together would not), for the teacher to find.
    static constexpr DWORD backupMark = FILE_ATTRIBUTE_SYSTEM;

    // A NAME~ that a killed save left (a file of one name with the mark),
    // open to be deleted and shared with nobody; none where NAME~ is not
    // such a file.
    HANDLE ownBackup(const QString &path)
    {
        HANDLE file = INVALID_HANDLE_VALUE;
        whileBusy(*this, [&]() -> DWORD {
            file = CreateFileW(wide(sys(path)), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            return file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        });
        if (file == INVALID_HANDLE_VALUE)
            return file;
        const DWORD marks = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                            FILE_ATTRIBUTE_REPARSE_POINT;
        BY_HANDLE_FILE_INFORMATION there = {};
        if (GetFileInformationByHandle(file, &there) &&
            (there.dwFileAttributes & marks) == backupMark && there.nNumberOfLinks == 1)
            return file;
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }

    // The backup that keepBackup() last placed, until it is removed.
    struct
    {
        QString path;
        DWORD volume = 0;
        quint64 index = 0;
    } m_backup;

    static DWORD linkCount(const QString &path)
    {
        const HANDLE file =
            CreateFileW(wide(sys(path)), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 1;
        BY_HANDLE_FILE_INFORMATION information = {};
        const bool known = GetFileInformationByHandle(file, &information);
        CloseHandle(file);
        return known ? information.nNumberOfLinks : 1;
    }
};

} // namespace

FileSystem &FileSystem::native()
{
    static WindowsFileSystem system;
    return system;
}

std::unique_ptr<FileSystem> FileSystem::withNamedTemporaries()
{
    // Windows has no other kind.
    return std::make_unique<WindowsFileSystem>();
}

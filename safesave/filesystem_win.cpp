// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe save's file calls on Windows.  The temporary file is hidden and
// marked temporary while it is written, and opened so that no other program
// may remove it; a later save takes away those that nothing holds.

#include "filesystem.h"
#include "interruptcleanup.h"

#include <iterator>
#include <windows.h>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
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
// The digits of COM and LPT include 0 and the superscripts ¹ ² ³, which
// Windows takes for 1 2 3 there.
bool isDeviceName(QStringView fileName)
{
    static const char16_t *const devices[] = {u"CON", u"PRN",    u"AUX",
                                              u"NUL", u"CONIN$", u"CONOUT$"};
    const QStringView stem = fileName.left(fileName.indexOf(u'.')).trimmed();
    for (const char16_t *device : devices)
        if (stem.compare(QStringView(device), Qt::CaseInsensitive) == 0)
            return true;
    if (stem.size() != 4)
        return false;
    const QStringView port = stem.left(3);
    const bool portName = port.compare(u"COM", Qt::CaseInsensitive) == 0 ||
                          port.compare(u"LPT", Qt::CaseInsensitive) == 0;
    return portName && QStringView(u"0123456789\u00B9\u00B2\u00B3").contains(stem[3]);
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
// replace() before the file takes its place and by close() otherwise.
struct OpenFile
{
    HANDLE file = INVALID_HANDLE_VALUE;
    QString path; // a named temporary file's, for the cleanup of an interruption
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
    const bool closed = CloseHandle(open.file);
    open.file = INVALID_HANDLE_VALUE;
    if (!open.path.isEmpty())
        InterruptCleanup::closed(open.path);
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
// last write: the instant between its close and its taking the old file's
// place, in which its own save is still to rename it.
constexpr qint64 abandonedAfter100ns = qint64(60) * 10'000'000;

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
        if (isDeviceName(fileNameOf(name)))
            return {FileProblem::DeviceName, 0, name};
        const DWORD attributes = GetFileAttributesW(wide(name));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {FileProblem::IsAFolder, 0, name};
        const HANDLE file =
            CreateFileW(wide(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return failed(name);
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
        if (isDeviceName(fileNameOf(name)))
            return {FileProblem::DeviceName, 0, fileNameOf(name).toString()};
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
        if (linkCount(name) > 1)
            target.inPlace = InPlace::OtherNames;
        return {};
    }

    void removeAbandoned(const QString &folder) override
    {
        WIN32_FIND_DATAW found;
        const QString pattern = folder + QStringLiteral("\\.~tkm-*");
        const HANDLE search = FindFirstFileW(wide(pattern), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        do {
            const QString name = QString::fromWCharArray(found.cFileName);
            // Hidden, as the save made it (not every file system keeps the
            // temporary mark as well); a live save's file is open, and may
            // not be deleted while it is.
            if (isTemporaryName(name) && (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                ticks(now) - ticks(found.ftLastWriteTime) > abandonedAfter100ns)
                DeleteFileW(wide(folder + u'\\' + name));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    FileError createTemporary(const Target &target, Handle &handle, QString &path) override
    {
        const QString &folder = target.folder;
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            path = temporaryPath(folder);
            const InterruptCleanup::Hold hold;
            const int slot = InterruptCleanup::reserve();
            // Shared with nobody: no other program may open or delete it.
            // DELETE, so that an interruption can have it deleted on close.
            const HANDLE file =
                CreateFileW(wide(path), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                InterruptCleanup::publish(slot, path, reinterpret_cast<qintptr>(file));
                handle = handleOf(file, path);
                return {};
            }
            const DWORD error = GetLastError();
            InterruptCleanup::cancel(slot);
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return fromLastError(error, folder);
        }
        return {FileProblem::Other, ERROR_FILE_EXISTS, folder};
    }

    FileError write(Handle handle, std::string_view bytes) override
    {
        return writeAll(openFile(handle).file, bytes);
    }

    void carryOver(Handle handle, const Target &) override
    {
        // ReplaceFileW gives the new file the old one's attributes and
        // permissions when it takes its place; the marks of a temporary file
        // go before that, as a new name would keep them.
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(openFile(handle).file, FileBasicInfo, &basic, sizeof basic);
    }

    FileError sync(Handle handle) override
    {
        return FlushFileBuffers(openFile(handle).file) ? FileError{} : failed({});
    }

    FileError replace(Handle handle, const QString &temporary, const Target &target) override
    {
        // The file must be closed to be moved: from here on its save is the
        // only one that could still want it, for the moment until it moves.
        if (!closeFile(openFile(handle)))
            return failed({});
        const bool placed =
            target.exists ? ReplaceFileW(wide(fullPath(target.path)), wide(fullPath(temporary)),
                                         nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                          : MoveFileExW(wide(temporary), wide(target.path), MOVEFILE_WRITE_THROUGH);
        if (!placed) {
            const DWORD error = GetLastError();
            const bool folderGone = error == ERROR_PATH_NOT_FOUND ||
                                    (error == ERROR_FILE_NOT_FOUND && !isFile(temporary));
            return fromLastError(error, folderGone ? target.folder : target.path);
        }
        InterruptCleanup::forget(temporary);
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
        // NTFS journals it, and the move above writes through.
        return {};
    }

    void remove(const QString &path) override
    {
        DeleteFileW(wide(path));
        InterruptCleanup::forget(path);
    }

    FileError openInPlace(const Target &target, Handle &handle) override
    {
        const HANDLE file =
            CreateFileW(wide(target.path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return failed(target.path);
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
        const HANDLE file = CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return failed(path);
        FileError error = writeAll(file, std::string_view(bytes.data(), size_t(bytes.size())));
        if (!error.failed() && !FlushFileBuffers(file))
            error = failed(path);
        if (!CloseHandle(file) && !error.failed())
            error = failed(path);
        if (error.failed())
            DeleteFileW(wide(path));
        return error;
    }

private:
    static DWORD linkCount(const QString &path)
    {
        const HANDLE file =
            CreateFileW(wide(path), FILE_READ_ATTRIBUTES,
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

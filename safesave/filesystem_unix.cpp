// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe save's file calls on POSIX systems.  On Linux the temporary file
// has no name (O_TMPFILE) until it is synced and linked into place, so that
// not even a killed run leaves it behind; elsewhere, and on file systems
// without unnamed files, it is named, locked while its save lives, and taken
// away by a later save once nothing holds the lock.

#include "filesystem.h"
#include "interruptcleanup.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace {

// The kernel's own limit on the links in one path.
constexpr int mostLinks = 40;

QByteArray onDisk(const QString &path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool workingFolderIsGone()
{
    struct stat here;
    return ::stat(".", &here) == 0 && here.st_nlink == 0;
}

FileError fromErrno(int number, const QString &path)
{
    FileError error{FileProblem::Other, number, path};
    switch (number) {
    case ENOENT:
        error.problem = !path.startsWith(u'/') && workingFolderIsGone()
                            ? FileProblem::WorkingFolderGone
                            : FileProblem::FolderMissing;
        break;
    case ENOTDIR:
        error.problem = FileProblem::NotAFolder;
        break;
    case EACCES:
    case EPERM:
        error.problem = FileProblem::NoPermission;
        break;
    case EROFS:
        error.problem = FileProblem::ReadOnlyFileSystem;
        break;
    case EISDIR:
        error.problem = FileProblem::IsAFolder;
        break;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        error.problem = FileProblem::DiskFull;
        break;
    case EFBIG:
        error.problem = FileProblem::FileTooLarge;
        break;
    case ENAMETOOLONG:
        error.problem = FileProblem::NameTooLong;
        break;
    case ELOOP:
        error.problem = FileProblem::TooManyLinks;
        break;
    case EILSEQ:
    case EINVAL:
        error.problem = FileProblem::InvalidName;
        break;
    case EBUSY:
    case ETXTBSY:
        error.problem = FileProblem::InUse;
        break;
    case EIO:
        error.problem = FileProblem::DeviceError;
        break;
    default:
        break;
    }
    return error;
}

FileError failed(const QString &path)
{
    return fromErrno(errno, path);
}

// A failed link or rename into the target's place: a missing entry there is
// its folder, gone since the save began.
FileError notPlaced(int number, const FileSystem::Target &target)
{
    return fromErrno(number, number == ENOENT ? target.folder : target.path);
}

// The kernel's rule for protected links: a link in a folder that everyone may
// write and that has the sticky bit is followed only by its owner, or when
// the folder's owner made it.  Otherwise anyone could point a teacher's save
// at a file of the teacher's own.
bool mayFollow(const struct stat &link, const QString &folder)
{
    struct stat holder;
    if (::stat(onDisk(folder).constData(), &holder) != 0)
        return false;
    const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == holder.st_uid;
}

bool isMyGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    gid_t groups[256];
    const int count = ::getgroups(int(std::size(groups)), groups);
    return std::find(groups, groups + qMax(count, 0), group) != groups + qMax(count, 0);
}

// Whether a new file in the old one's place would keep what it has: a new
// file can be given the old one's owner by root alone and its group only by
// its members, it has no other names, and it can be made only in a folder
// that may be written.
FileSystem::InPlace inPlaceFor(const struct stat &old, const QString &folder)
{
    if (old.st_nlink > 1)
        return FileSystem::InPlace::OtherNames;
    if (::geteuid() != 0 && (old.st_uid != ::geteuid() || !isMyGroup(old.st_gid)))
        return FileSystem::InPlace::OtherOwner;
    if (::faccessat(AT_FDCWD, onDisk(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0 &&
        errno == EACCES)
        return FileSystem::InPlace::FolderNotWritable;
    return FileSystem::InPlace::No;
}

#ifdef __linux__
constexpr char accessAcl[] = "system.posix_acl_access";

// The extended attributes that a user may set on a file of their own: the
// user.* ones and the access control list.  The others (security.*,
// trusted.*) are the system's, and a new file gets the system's own.
// The mark of a file that this program made (a temporary file, a backup):
// a name alone would not prove it, as the user may have given a file that
// name too.
constexpr char madeMark[] = "user.tkmmaker.made";
constexpr char madeValue[] = "tkmMaker";

bool isCarriedOver(std::string_view name)
{
    return (name.substr(0, 5) == "user." && name != madeMark) || name == accessAcl;
}

QByteArray attributeValue(const QByteArray &path, const char *name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return {};
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = ::getxattr(path.constData(), name, value.data(), size_t(size));
        if (read >= 0)
            return value.left(read);
        if (errno != ERANGE) // grown meanwhile: ask again
            return {};
    }
    return {};
}

void copyAttributes(int fd, const QString &from)
{
    const QByteArray path = onDisk(from);
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    QByteArray names(qMax<ssize_t>(size, 0), '\0');
    const ssize_t listed = size > 0 ? ::listxattr(path.constData(), names.data(), size_t(size)) : 0;
    bool hasAcl = false;
    for (const QByteArray &name : names.left(qMax<ssize_t>(listed, 0)).split('\0')) {
        if (name.isEmpty() || !isCarriedOver(std::string_view(name.constData(), name.size())))
            continue;
        hasAcl = hasAcl || name == accessAcl;
        const QByteArray value = attributeValue(path, name.constData());
        (void)::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0);
    }
    // The new file took the folder's default list, which the old one may not have had.
    if (!hasAcl)
        (void)::fremovexattr(fd, accessAcl);
}

// Not kept where the file system keeps no such attributes (FAT): nothing
// that is left there is then ever taken for the program's.
void mark(int fd)
{
    (void)::fsetxattr(fd, madeMark, madeValue, sizeof madeValue - 1, 0);
}

void unmark(int fd)
{
    (void)::fremovexattr(fd, madeMark);
}

bool isMarked(int fd)
{
    char value[sizeof madeValue] = {};
    const ssize_t size = ::fgetxattr(fd, madeMark, value, sizeof value);
    return size == ssize_t(sizeof madeValue - 1) &&
           std::string_view(value, size_t(size)) == madeValue;
}
#else
void copyAttributes(int, const QString &) {}
void mark(int) {}
void unmark(int) {}
bool isMarked(int)
{
    return false;
}
#endif

// How long a save waits for another one to let go of the file.
constexpr std::chrono::seconds usualWait{10};

// Takes an open file description lock of `type` on the whole of the open
// file (a lock that no other open of it shares, even in this process): a
// save in place holds the write lock, a save that replaces the file takes it
// for the moment of the rename, a reader takes the shared one.  False once
// another has held it for the file system's longestWait(); true where the
// file system has no such locks, as nothing could be held then.
bool lockWhole(int fd, short type, const FileSystem &system)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + system.longestWait();
    std::chrono::milliseconds pause{1};
    while (true) {
        struct flock whole = {};
        whole.l_type = type;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return true;
        if (Clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(pause);
        system.whileWaiting();
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Whether the open file is still the one that has the name `path`.
bool stillNamed(int fd, const QString &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(onDisk(path).constData(), &named) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Locks a named temporary file for as long as its save lives.  False when a
// later save's cleanup got to it first and is taking it away.
bool lockForItsSave(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK; // no locks on this file system: none for the cleanup either
    struct stat made;
    return ::fstat(fd, &made) == 0 && made.st_nlink > 0;
}

FileError readAt(int fd, qint64 largest, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    while (true) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed({});
        if (count == 0)
            return {};
        if (bytes.size() + count > largest)
            return {FileProblem::FileTooLarge, 0, {}};
        bytes.append(buffer, count);
    }
}

class PosixFileSystem : public FileSystem
{
public:
    explicit PosixFileSystem(bool unnamedTemporaries)
        : FileSystem(usualWait), m_unnamed(unnamedTemporaries)
    {
    }

    FileError readSmallFile(const QString &name, qint64 largest, QByteArray &bytes) override
    {
        if (!isSystemName(name))
            return {FileProblem::InvalidName, 0, name};
        // Looked at before it is opened, so that a device is not even opened,
        // and again once open, in case it was swapped for one meanwhile.
        struct stat there;
        if (::stat(onDisk(name).constData(), &there) != 0)
            return failed(name);
        if (const FileError error = regularFile(there, name); error.failed())
            return error;
        int fd = -1;
        if (const FileError error = openRegular(name, O_RDONLY, fd, there); error.failed())
            return error;
        // A save writing it over in place holds it until the new bytes are
        // whole and checked.
        FileError error = there.st_size > largest ? FileError{FileProblem::FileTooLarge, 0, name}
                          : !lockWhole(fd, F_RDLCK, *this) ? FileError{FileProblem::InUse, 0, name}
                                                           : readAt(fd, largest, bytes);
        error.path = name;
        ::close(fd);
        return error;
    }

    FileError resolve(const QString &name, Target &target) override
    {
        if (!isSystemName(name))
            return {FileProblem::InvalidName, 0, name};

        QString path = name;
        for (int links = 0; links <= mostLinks; ++links) {
            target = Target{path, folderOf(path)};
            struct stat there;
            if (::lstat(onDisk(path).constData(), &there) != 0) {
                if (errno == ENOENT && links > 0 && leadsToSpecialFile(name))
                    return {FileProblem::NotARegularFile, 0, name};
                if (errno == ENOENT)
                    return {}; // a new file; whether its folder exists shows when it is made
                return failed(errno == ENOTDIR ? target.folder : path);
            }
            if (S_ISLNK(there.st_mode)) {
                if (!mayFollow(there, target.folder))
                    return {FileProblem::UnsafeLink, 0, path};
                QByteArray to(qsizetype(there.st_size > 0 ? there.st_size : 4096) + 1, '\0');
                const ssize_t length =
                    ::readlink(onDisk(path).constData(), to.data(), size_t(to.size()));
                if (length < 0)
                    return failed(path);
                const QString next = QFile::decodeName(to.left(length));
                const bool here = next.startsWith(u'/') || target.folder == u".";
                path = here ? next : target.folder + u'/' + next;
                continue;
            }
            if (S_ISDIR(there.st_mode))
                return {FileProblem::IsAFolder, 0, path};
            if (!S_ISREG(there.st_mode))
                return {FileProblem::NotARegularFile, 0, path};

            target.exists = true;
            target.mode = there.st_mode & 07777;
            target.owner = there.st_uid;
            target.group = there.st_gid;
            if (::faccessat(AT_FDCWD, onDisk(path).constData(), W_OK, AT_EACCESS) != 0) {
                if (errno == EACCES)
                    return {FileProblem::TargetReadOnly, 0, path};
                return failed(path);
            }
            target.inPlace = inPlaceFor(there, target.folder);
            return {};
        }
        return {FileProblem::TooManyLinks, ELOOP, name};
    }

    void removeAbandoned(const QString &folder) override
    {
        DIR *entries = ::opendir(onDisk(folder).constData());
        if (!entries)
            return;
        const int folderFd = ::dirfd(entries);
        while (const dirent *entry = ::readdir(entries)) {
            if (isTemporaryName(QFile::decodeName(entry->d_name)))
                removeIfAbandoned(folderFd, entry->d_name);
        }
        ::closedir(entries);
    }

    FileError createTemporary(const Target &target, Handle &handle, QString &path) override
    {
        const QString &folder = target.folder;
        // A new name is made as any new file in the folder is: the kernel
        // applies the umask or the folder's default access control list.
        const mode_t mode = target.exists ? 0600 : 0666;
        path.clear();
#ifdef O_TMPFILE
        if (m_unnamed && ::access("/proc/self/fd", X_OK) == 0) {
            const int fd =
                ::open(onDisk(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd >= 0) {
                // Locked before it has a name, for the moment in which it has one.
                (void)::flock(fd, LOCK_EX | LOCK_NB);
                handle = fd;
                return {};
            }
            // Not offered by this file system (or kernel), or refused: a
            // named file then, whose own failure says best why (a deleted
            // folder refuses an unnamed file as not permitted).
        }
#endif
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            path = temporaryPath(folder);
            const InterruptCleanup::Hold hold;
            const int slot = InterruptCleanup::reserve();
            const int fd =
                ::open(onDisk(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                const int error = errno;
                InterruptCleanup::cancel(slot);
                if (error == EEXIST)
                    continue;
                return fromErrno(error, folder);
            }
            InterruptCleanup::publish(slot, path, fd);
            mark(fd);
            if (!lockForItsSave(fd)) {
                ::close(fd);
                InterruptCleanup::forget(path);
                continue;
            }
            handle = fd;
            return {};
        }
        return {FileProblem::Other, EEXIST, folder};
    }

    FileError write(Handle handle, std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t count = ::write(int(handle), bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return failed({});
            if (count == 0)
                return fromErrno(ENOSPC, {});
            bytes.remove_prefix(size_t(count));
        }
        return {};
    }

    void carryOver(Handle handle, const Target &target) override
    {
        const int fd = int(handle);
        if (!target.exists)
            return; // as the kernel made it
        // The owner can be kept by root alone; the group by anyone who
        // belongs to it.  Where neither is allowed, the file is the user's
        // (fortified builds insist that the result be looked at).
        // A change of owner clears the set-id bits, so the mode comes after
        // it, and the access control list, which holds the mode's bits too,
        // last.
        const bool ownerKept = ::fchown(fd, uid_t(target.owner), gid_t(target.group)) == 0;
        const bool groupKept = ownerKept || ::fchown(fd, uid_t(-1), gid_t(target.group)) == 0;
        Q_UNUSED(groupKept);
        ::fchmod(fd, mode_t(target.mode));
        copyAttributes(fd, target.path);
    }

    FileError sync(Handle handle) override
    {
#ifdef __linux__
        const int result = ::fdatasync(int(handle));
#else
        const int result = ::fsync(int(handle));
#endif
        return result == 0 ? FileError{} : failed({});
    }

    FileError replace(Handle handle, const QString &temporary, const Target &target) override
    {
        return place(handle, temporary, target, false);
    }

    // replace(), with the mark of the program's making kept on the file in
    // place or not.
    FileError place(Handle handle, const QString &temporary, const Target &target, bool keepMark)
    {
        int held = -1;
        if (const FileError error = holdOld(target, held); error.failed())
            return error;
        const FileError error = placeHeld(handle, temporary, target, keepMark);
        if (held >= 0)
            ::close(held);
        return error;
    }

    FileError placeHeld(Handle handle, const QString &temporary, const Target &target,
                        bool keepMark)
    {
        if (!temporary.isEmpty()) {
            if (renameTo(temporary, target) != 0)
                return errno == EEXIST ? madeMeanwhile(target) : notPlaced(errno, target);
            InterruptCleanup::forget(temporary);
            if (!keepMark)
                unmark(int(handle));
            return {};
        }
        // An unnamed file is linked through its entry in /proc: straight to
        // a new name, or to a name of its own and renamed over the old file,
        // as no call links over a file that exists.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(qint64(handle));
        if (!target.exists)
            return linkTo(self, target.path) == 0 ? FileError{}
                   : errno == EEXIST              ? madeMeanwhile(target)
                                                  : notPlaced(errno, target);
        QString linked;
        if (const FileError error = nameOfItsOwn(handle, target, linked); error.failed())
            return error;
        if (::rename(onDisk(linked).constData(), onDisk(target.path).constData()) != 0) {
            const FileError error = notPlaced(errno, target);
            remove(linked);
            return error;
        }
        InterruptCleanup::forget(linked);
        if (!keepMark)
            unmark(int(handle));
        return {};
    }

    // Links an unnamed file to a name of its own in the target's folder,
    // for a rename.  Named for a moment: marked before, so that what a kill
    // leaves is known for the program's.
    FileError nameOfItsOwn(Handle handle, const Target &target, QString &linked)
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(qint64(handle));
        mark(int(handle));
        linked.clear();
        for (int attempt = 0; attempt < temporaryAttempts && linked.isEmpty(); ++attempt) {
            const QString path = temporaryPath(target.folder);
            const InterruptCleanup::Hold hold;
            const int slot = InterruptCleanup::reserve();
            if (linkTo(self, path) == 0) {
                InterruptCleanup::publish(slot, path, handle);
                linked = path;
            } else {
                const int error = errno;
                InterruptCleanup::cancel(slot);
                if (error != EEXIST)
                    return notPlaced(error, target);
            }
        }
        return linked.isEmpty() ? FileError{FileProblem::Other, EEXIST, target.folder}
                                : FileError{};
    }

    FileError close(Handle handle) override
    {
        return ::close(int(handle)) == 0 ? FileError{} : failed({});
    }

    FileError syncFolder(const QString &folder) override
    {
        const int fd = ::open(onDisk(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failed(folder);
        const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: not supported here
        const int error = errno;
        ::close(fd);
        return synced ? FileError{} : fromErrno(error, folder);
    }

    void remove(const QString &path) override
    {
        // The backup that keepBackup() placed goes only while it is that
        // file: another program may have put one of its own under the name.
        if (path == m_backup.path) {
            m_backup.path.clear();
            struct stat named;
            if (::lstat(onDisk(path).constData(), &named) != 0 || named.st_dev != m_backup.device ||
                named.st_ino != m_backup.inode)
                return;
        }
        ::unlink(onDisk(path).constData());
        InterruptCleanup::forget(path);
    }

    FileError openInPlace(const Target &target, Handle &handle) override
    {
        // Another save may have put a new file in the old one's place while
        // this one waited: the lock is then on a file that has no name.
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            int fd = -1;
            struct stat there;
            if (const FileError error = openRegular(target.path, O_RDWR | O_NOFOLLOW, fd, there);
                error.failed())
                return error;
            if (!lockWhole(fd, F_WRLCK, *this)) {
                ::close(fd);
                return {FileProblem::InUse, 0, target.path};
            }
            if (stillNamed(fd, target.path)) {
                handle = fd;
                return {};
            }
            ::close(fd);
        }
        return {FileProblem::InUse, 0, target.path};
    }

    FileError readAll(Handle handle, QByteArray &bytes) override
    {
        // Too large is known before a byte is read.
        struct stat there;
        if (::fstat(int(handle), &there) != 0)
            return failed({});
        if (there.st_size > largestInPlace)
            return {FileProblem::FileTooLarge, 0, {}};
        return readAt(int(handle), largestInPlace, bytes);
    }

    FileError overwrite(Handle handle, QByteArrayView bytes) override
    {
        const int fd = int(handle);
        if (::lseek(fd, 0, SEEK_SET) < 0)
            return failed({});
        if (const FileError error =
                write(handle, std::string_view(bytes.data(), size_t(bytes.size())));
            error.failed())
            return error;
        return ::ftruncate(fd, off_t(bytes.size())) == 0 ? FileError{} : failed({});
    }

    FileError keepBackup(const Target &target, QByteArrayView bytes, QString &path) override
    {
        path = target.path + u'~';
        // Private, whole and on the disk before it has the backup's name.
        Target backup{path, target.folder, true};
        Handle fd = -1;
        QString temporary;
        FileError error = createTemporary(backup, fd, temporary);
        if (error.failed())
            return error;
        error = write(fd, std::string_view(bytes.data(), size_t(bytes.size())));
        if (!error.failed())
            error = sync(fd);
        // Unmarked where the file system keeps no attributes: kept all the
        // same, though a later save will not take it for its own.
        if (!error.failed())
            mark(int(fd));
        int stale = -1;
        if (!error.failed())
            error = staleBackup(path, stale);
        if (!error.failed()) {
            backup.exists = stale >= 0;
            error = backup.exists ? replaceStale(fd, temporary, backup, stale)
                                  : place(fd, temporary, backup, true);
        }
        if (stale >= 0)
            ::close(stale);
        // Only while it is still the new backup that has the temporary name:
        // a file that went back there is another program's.
        if (error.failed() && !temporary.isEmpty()) {
            if (stillNamed(int(fd), temporary))
                remove(temporary);
            else
                InterruptCleanup::forget(temporary);
        }
        struct stat placed;
        if (!error.failed() && ::fstat(int(fd), &placed) == 0)
            m_backup = {path, placed.st_dev, placed.st_ino};
        if (::close(int(fd)) != 0 && !error.failed())
            error = failed(path);
        if (!error.failed())
            error = syncFolder(target.folder);
        return error;
    }

private:
    // The system ends a name at a NUL, and a name that is not text in the
    // system's encoding would be reached under another name.
    static bool isSystemName(const QString &name)
    {
        return !name.contains(QChar(0)) && QFile::decodeName(onDisk(name)) == name;
    }

    // A link that leads, as the system follows it, to a pipe or a terminal
    // whose "name" is no path: /dev/stdout, through /proc/self/fd.
    static bool leadsToSpecialFile(const QString &name)
    {
        struct stat reached;
        return ::stat(onDisk(name).constData(), &reached) == 0 && !S_ISREG(reached.st_mode) &&
               !S_ISDIR(reached.st_mode);
    }

    static FileError regularFile(const struct stat &there, const QString &name)
    {
        if (S_ISDIR(there.st_mode))
            return {FileProblem::IsAFolder, 0, name};
        if (!S_ISREG(there.st_mode))
            return {FileProblem::NotARegularFile, 0, name};
        return {};
    }

    // Opens an existing regular file, with what it is in `there`.  Opened
    // without blocking, so that a named pipe is refused rather than waited
    // on for a writer, and made blocking once it is known to be a file.
    static FileError openRegular(const QString &name, int flags, int &fd, struct stat &there)
    {
        fd = ::open(onDisk(name).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return failed(name);
        FileError error;
        if (::fstat(fd, &there) != 0)
            error = failed(name);
        if (!error.failed())
            error = regularFile(there, name);
        if (!error.failed() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            error = failed(name);
        if (error.failed()) {
            ::close(fd);
            fd = -1;
        }
        return error;
    }

    // A NAME~ is replaced only where an earlier save of the program's left
    // it: the user's, of one name, and marked.  That one is kept open as
    // `stale` (-1 where no NAME~ is there), so that it is known again when
    // it is replaced.
    static FileError staleBackup(const QString &path, int &stale)
    {
        stale = -1;
        const int fd = ::open(onDisk(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? FileError{} : failed(path);
        struct stat there;
        const bool ours = ::fstat(fd, &there) == 0 && S_ISREG(there.st_mode) &&
                          there.st_uid == ::geteuid() && there.st_nlink == 1 && isMarked(fd);
        if (!ours) {
            ::close(fd);
            return {FileProblem::Other, EEXIST, path};
        }
        stale = fd;
        return {};
    }

    // Puts the new backup in the place of the stale NAME~ held open as
    // `stale`, and of that one alone: another program may have put a file
    // of its own under that name since it was looked at.  The two are
    // exchanged in one step, and the one that then has the temporary name
    // looked at: the stale one is removed, another program's goes back.
    FileError replaceStale(Handle handle, QString &temporary, const Target &backup, int stale)
    {
        if (temporary.isEmpty()) {
            if (const FileError error = nameOfItsOwn(handle, backup, temporary); error.failed())
                return error;
        }
        const QByteArray from = onDisk(temporary);
        const QByteArray to = onDisk(backup.path);
        const InterruptCleanup::Hold hold;
#ifdef RENAME_EXCHANGE
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) ==
            0) {
            if (stillNamed(stale, temporary)) {
                ::unlink(from.constData());
                InterruptCleanup::forget(temporary);
                temporary.clear();
                return {};
            }
            (void)::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                              RENAME_EXCHANGE);
            return {FileProblem::Other, EEXIST, backup.path};
        }
        if (errno != EINVAL)
            return notPlaced(errno, backup);
#endif
        // Where the file system cannot exchange two names, the look comes
        // just before the rename, which leaves a moment between them.
        if (!stillNamed(stale, backup.path))
            return {FileProblem::Other, EEXIST, backup.path};
        const FileError error = place(handle, temporary, backup, true);
        if (!error.failed())
            temporary.clear();
        return error;
    }

    // Holds the file that has the target's name now, as a save in place
    // holds it, so that none is writing it over as it loses its name: that
    // save would go on writing a file that no name leads to, and say it had
    // saved.  `held` stays -1 where nothing is there to hold, or nothing can
    // be held (a file system without such locks, or the file not openable
    // for writing); the rename then goes ahead as it always did.
    FileError holdOld(const Target &target, int &held)
    {
        held = -1;
        if (!target.exists)
            return {};
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            const int fd = ::open(onDisk(target.path).constData(),
                                  O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat there;
            if (fd < 0)
                return {};
            if (::fstat(fd, &there) != 0 || !S_ISREG(there.st_mode)) {
                ::close(fd);
                return {};
            }
            if (!lockWhole(fd, F_WRLCK, *this)) {
                ::close(fd);
                return {FileProblem::InUse, 0, target.path};
            }
            // Replaced while this waited: the lock is on a file of no name.
            if (stillNamed(fd, target.path)) {
                held = fd;
                return {};
            }
            ::close(fd);
        }
        return {FileProblem::InUse, 0, target.path};
    }

    // A new name that another program gave a file of its own since the save
    // began: its file is not replaced.
    static FileError madeMeanwhile(const Target &target)
    {
        return {FileProblem::MadeMeanwhile, EEXIST, target.path};
    }

    // Renames a named temporary file to the target's name: over the old file,
    // or only where no file has the name yet (where the file system can say,
    // fails with EEXIST otherwise).
    static int renameTo(const QString &temporary, const Target &target)
    {
        const QByteArray from = onDisk(temporary);
        const QByteArray to = onDisk(target.path);
#ifdef RENAME_NOREPLACE
        if (!target.exists) {
            const int result =
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            if (result == 0 || errno != EINVAL)
                return result;
        }
#endif
        return ::rename(from.constData(), to.constData());
    }

    static int linkTo(const QByteArray &self, const QString &path)
    {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, onDisk(path).constData(),
                        AT_SYMLINK_FOLLOW);
    }

    // A temporary file is abandoned when it is the user's own, has no other
    // name, and its lock is free: a live save holds the lock from before its
    // file has a name until the file is in place, and the lock goes with the
    // process that held it, however it ended.
    static void removeIfAbandoned(int folderFd, const char *name)
    {
        const int fd =
            ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            opened.st_nlink == 1 && isMarked(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folderFd, name, 0);
        ::close(fd);
    }

    bool m_unnamed;
    // The backup that keepBackup() last placed, until it is removed.
    struct
    {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
    } m_backup;
};

} // namespace

FileSystem &FileSystem::native()
{
    static PosixFileSystem system(true);
    return system;
}

std::unique_ptr<FileSystem> FileSystem::withNamedTemporaries()
{
    return std::make_unique<PosixFileSystem>(false);
}

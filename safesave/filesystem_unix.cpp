// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The safe save's file calls on POSIX systems.

#include "filesystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

class PosixFileSystem : public FileSystem
{
public:
    FileError resolve(const QString &name, Target &target) override
    {
        // The system ends a name at a NUL, and a name that is not text in the
        // system's encoding would be written under another name.
        if (name.contains(QChar(0)) || QFile::decodeName(onDisk(name)) != name)
            return {FileProblem::InvalidName, 0, name};

        QString path = name;
        for (int links = 0; links <= mostLinks; ++links) {
            target = Target{path, folderOf(path)};
            struct stat there;
            if (::lstat(onDisk(path).constData(), &there) != 0) {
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
            return {};
        }
        return {FileProblem::TooManyLinks, ELOOP, name};
    }

    FileError createTemporary(const QString &folder, Handle &handle, QString &path) override
    {
        for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
            path = temporaryPath(folder);
            const int fd =
                ::open(onDisk(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                handle = fd;
                return {};
            }
            if (errno != EEXIST)
                return failed(folder);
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
        if (!target.exists) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
            return;
        }
        // The owner can be kept by root alone; the group by anyone who
        // belongs to it.  Where neither is allowed, the file is the user's.
        if (::fchown(fd, uid_t(target.owner), gid_t(target.group)) != 0)
            (void)::fchown(fd, uid_t(-1), gid_t(target.group));
        ::fchmod(fd, mode_t(target.mode));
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

    FileError close(Handle handle) override
    {
        return ::close(int(handle)) == 0 ? FileError{} : failed({});
    }

    FileError replace(const QString &temporary, const Target &target) override
    {
        if (::rename(onDisk(temporary).constData(), onDisk(target.path).constData()) != 0)
            return failed(target.path);
        return {};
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
        ::unlink(onDisk(path).constData());
    }
};

} // namespace

FileSystem &FileSystem::native()
{
    static PosixFileSystem system;
    return system;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// plain_drill SEED NAME COUNT DIFFICULTY
//
// The floor that tkmmaker-cli is measured against: writes the file that
// `tkmmaker-cli --seed SEED NAME COUNT DIFFICULTY` writes, byte for byte,
// with the same care for the disk (a temporary file beside the target, its
// data synced, renamed into place, the folder synced), in plain C++ with no
// Qt.  It checks nothing that the program checks: it is not a second program.
//
// Built as plain_drill_qtlinked, it does the same in a process that loads
// QtCore, and as plain_drill_qtcore in one that also makes a
// QCoreApplication first: what tkmmaker-cli takes beyond these is the
// program's own work.

#include "plaindrill.h"

#if defined(TKM_PLAIN_DRILL_QTCORE)
#include <QCoreApplication>
#elif defined(TKM_PLAIN_DRILL_QTLINKED)
#include <QtGlobal>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int failed(const std::string &what)
{
    std::perror(what.c_str());
    return 1;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(std::size_t(count));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
#if defined(TKM_PLAIN_DRILL_QTCORE)
    QCoreApplication app(argc, argv);
#elif defined(TKM_PLAIN_DRILL_QTLINKED)
    // One call into QtCore, so that no linker leaves the library out.
    if (!qVersion())
        return 1;
#endif
    if (argc != 5) {
        std::fputs("usage: plain_drill SEED NAME COUNT DIFFICULTY\n", stderr);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const std::string target = std::string(argv[2]) + ".tkm";
    const int count = std::atoi(argv[3]);
    const int difficulty = std::atoi(argv[4]);

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    const std::string temporary = folder + ".plain-" + std::to_string(::getpid());

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed(temporary);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool written = PlainDrill::write(seed, count, difficulty,
                                     [fd](std::string_view bytes) { return writeAll(fd, bytes); });
    written = written && ::fchmod(fd, 0666 & ~mask) == 0 && ::fdatasync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = failed(target);
        ::unlink(temporary.c_str());
        return error;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0)
        return failed(folder);
    ::close(folderFd);
    return 0;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// POSIX only: a test body in a process of its own, for what would otherwise
// change the test process for good (a file-size limit, a lost privilege).

#include <QByteArray>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {

struct Result
{
    bool exited = false; // ended by _exit rather than by a signal
    int signal = 0;      // the signal that ended it, if one did
    QByteArray report;   // what the body returned
};

inline bool isRoot()
{
    return ::geteuid() == 0;
}

// The user that permission tests run as when the tests run as root.
inline uid_t unprivilegedUser()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

inline gid_t unprivilegedGroup()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

// Runs body in a forked child and hands back what it returned.  With
// `unprivileged`, a test run as root runs the body as nobody, so that
// permission checks apply to it; a test run as a user runs it as that user.
inline Result run(const std::function<QByteArray()> &body, bool unprivileged = false)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(channel[0]);
        if (unprivileged && isRoot()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(unprivilegedGroup()) != 0 ||
                ::setuid(unprivilegedUser()) != 0)
                ::_exit(3);
        }
        const QByteArray report = body();
        for (qsizetype sent = 0; sent < report.size();) {
            const ssize_t n =
                ::write(channel[1], report.data() + sent, size_t(report.size() - sent));
            if (n <= 0)
                break;
            sent += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    Result result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child) {
        result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return result;
}

} // namespace ChildProcess

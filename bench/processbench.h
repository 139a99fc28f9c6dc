// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole processes timed as a user waits for them: started with posix_spawn,
// waited for with wait4, on the monotonic clock; their peak memory from the
// kernel's account of the child.  Plain C++, so that the measuring program
// stays small: a child's peak memory includes the measuring program's own
// peak at the moment it was started (the kernel counts the memory a process
// had before exec), which ownPeakKiB() tells.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace ProcessBench {

inline std::int64_t nowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Ended
{
    std::int64_t startNs = 0; // just before the spawn
    std::int64_t endNs = 0;   // just after the wait
    long peakKiB = 0;
    std::string output; // standard output, when asked for
};

[[noreturn]] inline void fail(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Runs `command` in `folder` and waits for it; standard output is kept when
// `keepOutput`, and goes to /dev/null otherwise, as does standard error.  A
// command that fails ends the benchmark, unless it is `expectedStatus`.
inline Ended run(const std::vector<std::string> &command, const std::string &folder,
                 bool keepOutput = false, int expectedStatus = 0)
{
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    int channel[2] = {-1, -1};
    if (keepOutput && ::pipe2(channel, O_CLOEXEC) != 0)
        fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (keepOutput)
        posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Ended ended;
    pid_t child = 0;
    ended.startNs = nowNs();
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        fail("cannot start " + command[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (keepOutput) {
        ::close(channel[1]);
        char buffer[256];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            ended.output.append(buffer, std::size_t(n));
        ::close(channel[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        fail("wait4");
    ended.endNs = nowNs();
    ended.peakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus)
        fail(command[0] + " failed");
    return ended;
}

inline long ownPeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The value below which a fraction q of the values lie, between neighbours.
inline double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const std::size_t below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

struct Spread
{
    double median;
    double p25;
    double p75;
};

inline Spread spread(const std::vector<double> &values)
{
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75)};
}

// The rounds a benchmark runs: --rounds N, or the default.
inline int rounds(int argc, char **argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds")
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace ProcessBench

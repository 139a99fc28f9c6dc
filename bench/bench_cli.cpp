// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli as a script waits for it: the whole process, from its start
// to its end, a new process for every run, writing 100 problems at
// difficulty 9 and 32767 problems at difficulties 9 and 32767.  Beside it
// the floor, plain_drill, which writes the same bytes with the same care for
// the disk in plain C++, and the floor again as a Qt program starts it:
// plain_drill_qtlinked loads QtCore and nothing more, plain_drill_qtcore
// also makes a QCoreApplication.  Their ratios split the command line's into
// Qt's own start and the program's work.  The peak memory is compared with a
// bare QtCore process.  The programs take turns, round after round, so that
// whatever else the machine does falls on all of them alike; each figure is
// a median over the rounds.
//
//   bench_cli [--rounds N]

#include "processbench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ProcessBench;

namespace {

// The command line's target, at 32767 problems.
constexpr double target = 1.3;

struct Program
{
    std::string label;
    std::vector<std::string> command;
    std::string folder;
    std::vector<double> ms;
    std::vector<double> peakKiB;
};

struct Case
{
    int count;
    int difficulty;
    bool targeted;
};

// The programs of one case, in the order of the folders below.
enum Role { Cli, Plain, PlainQtLinked, PlainQtCore, roleCount };
const char *const folders[roleCount] = {"/cli", "/plain", "/plainqtlinked", "/plainqtcore"};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printTime(const Program &program)
{
    const Spread time = spread(program.ms);
    const Spread peak = spread(program.peakKiB);
    std::printf("  %-36s %8.2f ms  [%.2f–%.2f]   %6.1f MiB\n", program.label.c_str(), time.median,
                time.p25, time.p75, peak.median / 1024);
}

// The ratio of the medians, and the spread of the ratio within a round.
void printRatio(const char *what, const Program &program, const Program &floor, bool targeted)
{
    std::vector<double> perRound;
    for (std::size_t i = 0; i < program.ms.size(); ++i)
        perRound.push_back(program.ms[i] / floor.ms[i]);
    const Spread ratio = spread(perRound);
    const double ofMedians = spread(program.ms).median / spread(floor.ms).median;
    std::printf("  %-36s %8.2f×     [%.2f–%.2f in a round]", what, ofMedians, ratio.p25, ratio.p75);
    if (targeted)
        std::printf("   target %.1f×: %s", target, ofMedians <= target ? "met" : "missed");
    std::printf("\n");
}

std::string fileName(const Case &c)
{
    return "drill" + std::to_string(c.count) + "-" + std::to_string(c.difficulty);
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = ProcessBench::rounds(argc, argv, 101);
    // Rounds whose figures are dropped: the page cache holds the programs and
    // their libraries afterwards, as it does for a teacher's second run.
    const int warmUp = 5;

    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tkm-bench-XXXXXX";
    if (!::mkdtemp(base.data()))
        fail("mkdtemp " + base);
    for (const char *folder : folders)
        ::mkdir((base + folder).c_str(), 0700);
    ::mkdir((base + "/qtcore").c_str(), 0700);

    const std::vector<Case> cases = {{100, 9, false}, {32767, 9, true}, {32767, 32767, true}};
    std::vector<Program> programs;
    for (const Case &c : cases) {
        const std::string count = std::to_string(c.count);
        const std::string difficulty = std::to_string(c.difficulty);
        const std::string name = fileName(c);
        const std::string label = ", " + count + " at " + difficulty;
        programs.push_back({"tkmmaker-cli" + label,
                            {TKM_CLI_PATH, "--seed", "42", name, count, difficulty},
                            base + folders[Cli],
                            {},
                            {}});
        const std::pair<const char *, const char *> floors[] = {
            {"plain_drill", TKM_PLAIN_DRILL_PATH},
            {"plain_drill_qtlinked", TKM_PLAIN_DRILL_QTLINKED_PATH},
            {"plain_drill_qtcore", TKM_PLAIN_DRILL_QTCORE_PATH},
        };
        for (int role = Plain; role < roleCount; ++role) {
            const auto &[floorName, path] = floors[role - Plain];
            programs.push_back({floorName + label,
                                {path, "42", name, count, difficulty},
                                base + folders[role],
                                {},
                                {}});
        }
    }
    programs.push_back({"bare QtCore process", {TKM_BARE_QTCORE_PATH}, base + "/qtcore", {}, {}});

    for (int round = -warmUp; round < rounds; ++round) {
        // Forward in one round, backward in the next: no program always
        // follows the same one.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program &program = programs[round % 2 == 0 ? i : programs.size() - 1 - i];
            const Ended ended = run(program.command, program.folder);
            if (round < 0)
                continue;
            program.ms.push_back(double(ended.endNs - ended.startNs) / 1e6);
            program.peakKiB.push_back(double(ended.peakKiB));
        }
    }

    std::printf("Whole processes from start to end, a new one for each run, %d interleaved "
                "rounds after %d dropped, in %s;\nmedian [25th–75th percentile], peak memory "
                "(max RSS) median\n",
                rounds, warmUp, base.c_str());
    const Program &bareQtCore = programs.back();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Program *program = &programs[roleCount * i];
        std::printf("%d problems, difficulty %d\n", cases[i].count, cases[i].difficulty);
        for (int role = Cli; role < roleCount; ++role)
            printTime(program[role]);
        printRatio("time, cli / plain", program[Cli], program[Plain], cases[i].targeted);
        // What a Qt program's start costs the floor, and what the command
        // line takes beyond the floor started as a Qt program.
        printRatio("  plain_qtlinked / plain", program[PlainQtLinked], program[Plain], false);
        printRatio("  plain_qtcore / plain", program[PlainQtCore], program[Plain], false);
        printRatio("  cli / plain_qtlinked", program[Cli], program[PlainQtLinked], false);
        printRatio("  cli / plain_qtcore", program[Cli], program[PlainQtCore], false);
        const double memory =
            spread(program[Cli].peakKiB).median / spread(bareQtCore.peakKiB).median;
        std::printf("  %-36s %8.2f×   target 1.2×: %s\n", "memory, cli / bare QtCore", memory,
                    memory <= 1.2 ? "met" : "missed");
    }
    printTime(bareQtCore);
    std::printf("(this program's own peak, below which no child's can read: %.1f MiB)\n",
                double(ownPeakKiB()) / 1024);

    int status = 0;
    for (const Case &c : cases) {
        const std::string name = "/" + fileName(c) + ".tkm";
        const std::string cli = readFile(base + folders[Cli] + name);
        for (int role = Plain; role < roleCount; ++role)
            if (cli.empty() || cli != readFile(base + folders[role] + name)) {
                std::fprintf(stderr, "%s did not write what tkmmaker-cli wrote: %s\n",
                             folders[role] + 1, name.c_str());
                status = 1;
            }
        for (const char *folder : folders)
            std::remove((base + folder + name).c_str());
    }
    for (const char *folder : folders)
        ::rmdir((base + folder).c_str());
    ::rmdir((base + "/qtcore").c_str());
    ::rmdir(base.c_str());
    return status;
}

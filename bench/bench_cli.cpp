// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmmaker-cli as a script waits for it: the whole process, from its start
// to its end, writing 100 and 32767 problems, beside plain_drill, which
// writes the same bytes with the same care for the disk in plain C++, and
// beside plain_drill_qtcore, the same in a process that starts QtCore as
// tkmmaker-cli does; and its peak memory beside a bare QtCore process.  The
// programs take turns, round after round, so that whatever else the machine
// does falls on all of them alike; each figure is a median over the rounds.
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

struct Program
{
    std::string label;
    std::vector<std::string> command;
    std::string folder;
    std::vector<double> ms;
    std::vector<double> peakKiB;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printTime(const Program &program)
{
    const Spread time = spread(program.ms);
    const Spread peak = spread(program.peakKiB);
    std::printf("  %-24s %8.2f ms  [%.2f–%.2f]   %6.1f MiB\n", program.label.c_str(), time.median,
                time.p25, time.p75, peak.median / 1024);
}

// The ratio of the medians, and the spread of the ratio within a round; a
// target of 0 is none.
void printRatio(const char *what, const Program &program, const Program &floor, double target)
{
    std::vector<double> perRound;
    for (std::size_t i = 0; i < program.ms.size(); ++i)
        perRound.push_back(program.ms[i] / floor.ms[i]);
    const Spread ratio = spread(perRound);
    const double ofMedians = spread(program.ms).median / spread(floor.ms).median;
    std::printf("  %-24s %8.2f×     [%.2f–%.2f in a round]", what, ofMedians, ratio.p25, ratio.p75);
    if (target > 0)
        std::printf("   target %.1f×: %s", target, ofMedians <= target ? "met" : "missed");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = ProcessBench::rounds(argc, argv, 101);
    const int warmUp = 5;

    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tkm-bench-XXXXXX";
    if (!::mkdtemp(base.data()))
        fail("mkdtemp " + base);
    for (const char *folder : {"/cli", "/plain", "/plainqt", "/qtcore"})
        ::mkdir((base + folder).c_str(), 0700);

    const std::vector<int> sizes = {100, 32767};
    std::vector<Program> programs;
    for (int size : sizes) {
        const std::string count = std::to_string(size);
        programs.push_back({"tkmmaker-cli, " + count,
                            {TKM_CLI_PATH, "--seed", "42", "drill" + count, count, "9"},
                            base + "/cli",
                            {},
                            {}});
        programs.push_back({"plain_drill, " + count,
                            {TKM_PLAIN_DRILL_PATH, "42", "drill" + count, count, "9"},
                            base + "/plain",
                            {},
                            {}});
        programs.push_back({"plain_drill_qtcore, " + count,
                            {TKM_PLAIN_DRILL_QTCORE_PATH, "42", "drill" + count, count, "9"},
                            base + "/plainqt",
                            {},
                            {}});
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

    std::printf("Whole processes from start to end, %d interleaved rounds after %d to warm up, "
                "in %s;\nmedian [25th–75th percentile], peak memory (max RSS) median\n",
                rounds, warmUp, base.c_str());
    const Program &bareQtCore = programs.back();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Program &cli = programs[3 * i];
        const Program &plain = programs[3 * i + 1];
        const Program &plainInQt = programs[3 * i + 2];
        std::printf("%d problems\n", sizes[i]);
        printTime(cli);
        printTime(plain);
        printTime(plainInQt);
        printRatio("time, cli / plain", cli, plain, sizes[i] == 32767 ? 1.5 : 0);
        // The first ratio in two: what starting QtCore costs, and what the
        // program does on top of it.
        printRatio("  plain_qtcore / plain", plainInQt, plain, 0);
        printRatio("  cli / plain_qtcore", cli, plainInQt, 0);
        const double memory = spread(cli.peakKiB).median / spread(bareQtCore.peakKiB).median;
        std::printf("  %-24s %8.2f×   target 1.2×: %s\n", "memory, cli / bare QtCore", memory,
                    memory <= 1.2 ? "met" : "missed");
    }
    printTime(bareQtCore);
    std::printf("(this program's own peak, below which no child's can read: %.1f MiB)\n",
                double(ownPeakKiB()) / 1024);

    int status = 0;
    for (int size : sizes) {
        const std::string name = "/drill" + std::to_string(size) + ".tkm";
        const std::string cli = readFile(base + "/cli" + name);
        if (cli.empty() || cli != readFile(base + "/plain" + name)) {
            std::fprintf(stderr, "plain_drill did not write what tkmmaker-cli wrote: %s\n",
                         name.c_str());
            status = 1;
        }
        std::remove((base + "/cli" + name).c_str());
        std::remove((base + "/plain" + name).c_str());
        std::remove((base + "/plainqt" + name).c_str());
    }
    for (const char *folder : {"/cli", "/plain", "/plainqt", "/qtcore", ""})
        ::rmdir((base + folder).c_str());
    return status;
}

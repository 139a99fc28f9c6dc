// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Worksheets and class sets as a teacher waits for them, whole processes of
// tkmmaker-cli beside the same commands of a reference build (today's
// program, built from another checkout): one sheet with its drill at 20,
// 1000 and 32767 problems, and a class set of 35 drills of 20, in time; a
// set of 50 drills of 32767 at 10 a page and the largest set that one PDF
// holds (341 drills of 32767) in peak memory; and a set of 999
// drills of 32767, which one PDF cannot hold, in time and peak memory
// (the reference is not run there: it would need about 15 GiB).  The two
// programs take turns, round after round; each figure is a median.
//
//   bench_sets [--rounds N] [--reference PATH/TO/tkmmaker-cli] [--large]
//
// Without --reference only this build is measured.  --large adds the sets of
// 50 and 341 drills of 32767, which take many minutes and about 3 GB of
// disk for each program.

#include "processbench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ProcessBench;

namespace {

std::string option(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return {};
}

bool flag(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

struct Measured
{
    std::vector<double> ms;
    std::vector<double> peakMiB;
};

// Runs the arguments with each program in turn, `rounds` times, in folders
// of their own.
std::vector<Measured> measure(const std::vector<std::string> &programs,
                              const std::vector<std::string> &arguments, const std::string &base,
                              int rounds, int status = 0)
{
    std::vector<Measured> measured(programs.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t i = round % 2 ? programs.size() - 1 - k : k;
            const std::string folder = base + "/" + std::to_string(i);
            ::mkdir(folder.c_str(), 0700);
            std::vector<std::string> command = {programs[i]};
            command.insert(command.end(), arguments.begin(), arguments.end());
            const Ended ended = run(command, folder, false, status);
            measured[i].ms.push_back(double(ended.endNs - ended.startNs) / 1e6);
            measured[i].peakMiB.push_back(double(ended.peakKiB) / 1024);
            run({"/bin/sh", "-c", "rm -f -- *"}, folder);
        }
    return measured;
}

void report(const char *what, const std::vector<Measured> &measured, bool timeTarget)
{
    const Spread time = spread(measured[0].ms);
    const Spread peak = spread(measured[0].peakMiB);
    std::printf("%-44s this %9.1f ms [%.1f–%.1f] %7.1f MiB", what, time.median, time.p25, time.p75,
                peak.median);
    if (measured.size() > 1) {
        const Spread reference = spread(measured[1].ms);
        const Spread referencePeak = spread(measured[1].peakMiB);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < measured[0].ms.size(); ++i)
            ratios.push_back(measured[0].ms[i] / measured[1].ms[i]);
        const Spread ratio = spread(ratios);
        std::printf("   reference %9.1f ms %7.1f MiB   time %.2f× [%.2f–%.2f in a round]",
                    reference.median, referencePeak.median, time.median / reference.median,
                    ratio.p25, ratio.p75);
        if (timeTarget)
            std::printf("   no slower: %s",
                        time.median <= reference.median * 1.02 ? "met" : "missed");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tkm-bench-XXXXXX";
    if (!::mkdtemp(base.data()))
        fail("mkdtemp " + base);
    std::vector<std::string> programs = {TKM_CLI_PATH};
    const std::string reference = option(argc, argv, "--reference");
    if (!reference.empty())
        programs.push_back(reference);
    std::printf("tkmmaker-cli (%s)%s%s, whole processes, in %s;\n"
                "median [25th–75th percentile] over interleaved rounds, peak RSS\n",
                TKM_CLI_PATH, reference.empty() ? "" : " beside ", reference.c_str(), base.c_str());

    for (const auto &[count, defaultRounds] :
         std::vector<std::pair<int, int>>{{20, 31}, {1000, 15}, {32767, 7}}) {
        const std::string what = "one sheet, --pdf, " + std::to_string(count) + " problems";
        report(what.c_str(),
               measure(programs,
                       {"--seed", "42", "--pdf", "s.pdf", "d", std::to_string(count), "9"}, base,
                       rounds(argc, argv, defaultRounds)),
               true);
    }
    report("a set of 35 × 20, --pdf",
           measure(programs,
                   {"--versions", "35", "--seed", "5", "--pdf", "set.pdf", "quiz", "20", "9"}, base,
                   rounds(argc, argv, 15)),
           true);
    if (flag(argc, argv, "--large")) {
        // The drills of a set are handed to its sheet one at a time: its
        // peak is that of one drill, whatever the number of versions, up to
        // the largest set one PDF holds.
        const std::vector<Measured> fifty =
            measure(programs,
                    {"--versions", "50", "--seed", "5", "--per-page", "10", "--pdf", "set.pdf",
                     "quiz", "32767", "9"},
                    base, 1);
        report("a set of 50 × 32767, 10 a page, --pdf", fifty, false);
        const std::vector<Measured> largest =
            measure(programs,
                    {"--versions", "341", "--seed", "5", "--pdf", "set.pdf", "quiz", "32767", "9"},
                    base, 1);
        report("a set of 341 × 32767 (one PDF's most), --pdf", largest, false);
        const double small = spread(fifty[0].peakMiB).median;
        const double large = spread(largest[0].peakMiB).median;
        std::printf("  peak RSS of 341 versions / of 50: %.2f×; under 300 MiB: %s (%.1f MiB)\n",
                    large / small, large < 300 && small < 300 ? "met" : "missed",
                    std::max(small, large));
    }
    // Refused before anything is written: one PDF cannot hold it.
    const std::vector<Measured> huge =
        measure({TKM_CLI_PATH}, {"--versions", "999", "--pdf", "set.pdf", "quiz", "32767", "9"},
                base, rounds(argc, argv, 15), 1);
    report("a set of 999 × 32767, --pdf (refused)", huge, false);
    const double peak = spread(huge[0].peakMiB).median;
    std::printf("  peak RSS under 300 MiB: %s (%.1f MiB)\n", peak < 300 ? "met" : "missed", peak);

    run({"/bin/rm", "-rf", "--", base}, "/");
    return 0;
}

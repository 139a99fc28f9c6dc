// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The maker behind tkmmaker-cli beside a reference build of the command (for
// instance the commit before, built in another tree): the same commands, a
// new process for every run, taking turns round after round, so that
// whatever else the machine does falls on both alike.  The work: one drill
// (100 and 32767 problems), one drill with its sheet (100 and 2000
// problems), and a class set of 35
// drills of 20 problems, without and with its PDF.  Each line gives both
// medians and their ratio, this build's over the reference's; a ratio
// above 1.05 is reported as slower.  The drills that both write must be the
// same bytes.
//
//   bench_maker --reference PATH/tkmmaker-cli [--rounds N]

#include "processbench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ProcessBench;

namespace {

struct Work
{
    std::string label;
    std::vector<std::string> arguments;
    std::string drill; // a drill that the work writes, compared between the two
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string argument(int argc, char **argv, const std::string &name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const std::string reference = argument(argc, argv, "--reference");
    if (reference.empty())
        fail("usage: bench_maker --reference PATH/tkmmaker-cli [--rounds N]");
    const int rounds = ProcessBench::rounds(argc, argv, 31);
    const int warmUp = 3;

    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tkm-bench-maker-XXXXXX";
    if (!::mkdtemp(base.data()))
        fail("mkdtemp " + base);
    const std::string folders[2] = {base + "/this", base + "/reference"};
    for (const std::string &folder : folders)
        ::mkdir(folder.c_str(), 0700);
    const std::string programs[2] = {TKM_CLI_PATH, reference};

    const std::vector<Work> works = {
        {"one drill, 100 at 9", {"--seed", "42", "drill", "100", "9"}, "drill.tkm"},
        {"one drill, 32767 at 9", {"--seed", "42", "big", "32767", "9"}, "big.tkm"},
        {"one drill and its sheet, 100 at 9",
         {"--seed", "42", "--pdf", "sheet.pdf", "sheet", "100", "9"},
         "sheet.tkm"},
        {"one drill and its sheet, 2000 at 9",
         {"--seed", "42", "--pdf", "large.pdf", "large", "2000", "9"},
         "large.tkm"},
        {"a set of 35 × 20", {"--versions", "35", "--seed", "5", "set", "20", "9"}, "set-35.tkm"},
        {"a set of 35 × 20 with its PDF",
         {"--versions", "35", "--seed", "5", "--pdf", "set.pdf", "pdfset", "20", "9"},
         "pdfset-35.tkm"},
    };
    // ms[work][0] this build, [1] the reference.
    std::vector<std::vector<std::vector<double>>> ms(works.size(),
                                                     std::vector<std::vector<double>>(2));
    for (int round = -warmUp; round < rounds; ++round) {
        for (std::size_t w = 0; w < works.size(); ++w) {
            // This build first in one round, the reference first in the next.
            for (int turn = 0; turn < 2; ++turn) {
                const int which = (round + turn) % 2 == 0 ? 0 : 1;
                std::vector<std::string> command = {programs[which]};
                command.insert(command.end(), works[w].arguments.begin(), works[w].arguments.end());
                const Ended ended = run(command, folders[which]);
                if (round >= 0)
                    ms[w][which].push_back(double(ended.endNs - ended.startNs) / 1e6);
            }
        }
    }

    std::printf("Whole processes, this build beside %s, %d interleaved rounds after %d "
                "dropped;\nmedian [25th–75th percentile]\n",
                reference.c_str(), rounds, warmUp);
    int status = 0;
    for (std::size_t w = 0; w < works.size(); ++w) {
        const Spread mine = spread(ms[w][0]);
        const Spread theirs = spread(ms[w][1]);
        const double ratio = mine.median / theirs.median;
        std::printf("  %-34s %8.2f ms [%.2f–%.2f]  reference %8.2f ms [%.2f–%.2f]  %5.2f×  %s\n",
                    works[w].label.c_str(), mine.median, mine.p25, mine.p75, theirs.median,
                    theirs.p25, theirs.p75, ratio, ratio <= 1.05 ? "no slower" : "slower");
        const std::string drill = readFile(folders[0] + "/" + works[w].drill);
        if (drill.empty() || drill != readFile(folders[1] + "/" + works[w].drill)) {
            std::fprintf(stderr, "the two builds wrote different drills: %s\n",
                         works[w].drill.c_str());
            status = 1;
        }
    }
    std::filesystem::remove_all(base);
    return status;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The worksheet as a teacher waits for it: `tkmmaker-cli --pdf OUT --from
// DRILL.tkm`, the whole process, beside reportlab_sheet.py, the same sheet
// made with reportlab (same problems read from the same drill, same pages,
// the same face embedded, the same safe save), at counts from 20 to 32767.
// The two take turns, round after round, so that whatever else the machine
// does falls on both alike; each figure is a median over the rounds, and the
// target is that tkmMaker takes no longer than reportlab at any count.
// Before the rounds each count's two PDFs are checked to have the same pages.
//
//   bench_worksheet [--rounds N]

#include "processbench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ProcessBench;

namespace {

struct Program
{
    std::vector<std::string> command;
    std::vector<double> ms;
};

// The pages of a PDF, as pdfinfo counts them.
int pagesOf(const std::string &pdf)
{
    const Ended info = run({"/usr/bin/pdfinfo", pdf}, "/", true);
    const std::size_t at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.output.c_str() + at + 6);
}

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tkm-bench-XXXXXX";
    if (!::mkdtemp(base.data()))
        fail("mkdtemp " + base);

    // Fewer rounds where a round takes seconds.
    const std::vector<std::pair<int, int>> counts = {{20, 31},  {100, 31},  {1000, 15},
                                                     {4000, 9}, {16000, 5}, {32767, 5}};
    std::printf("tkmmaker-cli --pdf --from DRILL beside reportlab (%s), whole processes, "
                "in %s;\nmedian [25th–75th percentile] over interleaved rounds\n",
                TKM_REPORTLAB_SHEET, base.c_str());
    int status = 0;
    for (const auto &[count, defaultRounds] : counts) {
        const int rounds = ProcessBench::rounds(argc, argv, defaultRounds);
        const std::string drill = base + "/drill" + std::to_string(count) + ".tkm";
        run({TKM_CLI_PATH, "--seed", "42", "drill" + std::to_string(count), std::to_string(count),
             "9"},
            base);
        Program cli{{TKM_CLI_PATH, "--pdf", "cli.pdf", "--from", drill}, {}};
        Program reportlab{{"/usr/bin/python3", TKM_REPORTLAB_SHEET, drill, "reportlab.pdf"}, {}};
        run(cli.command, base);
        run(reportlab.command, base);
        const int cliPages = pagesOf(base + "/cli.pdf");
        const int reportlabPages = pagesOf(base + "/reportlab.pdf");
        if (cliPages <= 0 || cliPages != reportlabPages) {
            std::fprintf(stderr, "%d problems: %d pages from tkmmaker-cli, %d from reportlab\n",
                         count, cliPages, reportlabPages);
            status = 1;
        }
        for (int round = 0; round < rounds; ++round) {
            for (Program *program :
                 round % 2 ? std::vector{&reportlab, &cli} : std::vector{&cli, &reportlab}) {
                const Ended ended = run(program->command, base);
                program->ms.push_back(double(ended.endNs - ended.startNs) / 1e6);
            }
        }
        std::vector<double> perRound;
        for (std::size_t i = 0; i < cli.ms.size(); ++i)
            perRound.push_back(cli.ms[i] / reportlab.ms[i]);
        const Spread cliTime = spread(cli.ms);
        const Spread reportlabTime = spread(reportlab.ms);
        const Spread ratio = spread(perRound);
        const double ofMedians = cliTime.median / reportlabTime.median;
        std::printf("%6d problems, %4d pages, %2d rounds:  tkmmaker-cli %8.1f ms [%.1f–%.1f]"
                    "   reportlab %8.1f ms [%.1f–%.1f]   %.2f× [%.2f–%.2f in a round]"
                    "   target 1.0×: %s\n",
                    count, cliPages, rounds, cliTime.median, cliTime.p25, cliTime.p75,
                    reportlabTime.median, reportlabTime.p25, reportlabTime.p75, ofMedians,
                    ratio.p25, ratio.p75, ofMedians <= 1.0 ? "met" : "missed");
        for (const char *file : {"/cli.pdf", "/reportlab.pdf"})
            std::remove((base + file).c_str());
        std::remove(drill.c_str());
    }
    ::rmdir(base.c_str());
    return status;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a teacher waits for it: from the start of the process to its
// first frame with content on an X server, not a blank one, beside a bare Qt
// window of the same size with one Japanese label; and the peak memory of
// each until then.  How the frame is seen is in firstframe.cpp.  The two take turns, round after
// round; each figure is a median over the rounds.  Needs an X server:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bench_firstframe [--rounds N]

#include "processbench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ProcessBench;

namespace {

constexpr double target = 1.2;

struct Program
{
    std::string label;
    std::string path;
    std::vector<double> firstFrameMs;
    std::vector<double> peakKiB;
};

void print(const Program &program)
{
    const Spread time = spread(program.firstFrameMs);
    const Spread peak = spread(program.peakKiB);
    std::printf("  %-34s %7.1f ms  [%.1f–%.1f]   %6.1f MiB  [%.1f–%.1f]\n", program.label.c_str(),
                time.median, time.p25, time.p75, peak.median / 1024, peak.p25 / 1024,
                peak.p75 / 1024);
}

} // namespace

int main(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        fail("bench_firstframe needs an X server: xvfb-run -a bench_firstframe");
    // The X server itself, whatever the environment asks of Qt.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    const int rounds = ProcessBench::rounds(argc, argv, 41);
    const int warmUp = 3;
    std::vector<Program> programs = {
        {"tkmMaker's window (Form1)", TKM_FIRSTFRAME_FORM1_PATH, {}, {}},
        {"bare window with a Japanese label", TKM_FIRSTFRAME_BARE_PATH, {}, {}},
    };

    for (int round = -warmUp; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program &program = programs[round % 2 == 0 ? i : programs.size() - 1 - i];
            const Ended ended = run({program.path}, ".", true);
            long long frameNs = 0;
            long peakKiB = 0;
            if (std::sscanf(ended.output.c_str(), "%lld %ld", &frameNs, &peakKiB) != 2 ||
                frameNs <= ended.startNs || frameNs > ended.endNs)
                fail(program.path + " did not say when its first frame was drawn");
            if (round < 0)
                continue;
            program.firstFrameMs.push_back(double(frameNs - ended.startNs) / 1e6);
            program.peakKiB.push_back(double(peakKiB));
        }
    }

    std::printf("From the start of the process to its first frame with content on the X server "
                "%s, %d interleaved rounds after %d to warm up;\nmedian [25th–75th percentile], "
                "peak memory (max RSS) until then, median [25th–75th]\n",
                display, rounds, warmUp);
    for (const Program &program : programs)
        print(program);

    const Program &form = programs[0];
    const Program &bare = programs[1];
    std::vector<double> perRound;
    for (std::size_t i = 0; i < form.firstFrameMs.size(); ++i)
        perRound.push_back(form.firstFrameMs[i] / bare.firstFrameMs[i]);
    const Spread ratio = spread(perRound);
    const double ofMedians = spread(form.firstFrameMs).median / spread(bare.firstFrameMs).median;
    std::printf("  %-34s %7.2f×     [%.2f–%.2f in a round]   target %.1f×: %s\n",
                "first frame, Form1 / bare", ofMedians, ratio.p25, ratio.p75, target,
                ofMedians <= target ? "met" : "missed");
    std::printf("  %-34s %7.2f×\n", "peak memory, Form1 / bare",
                spread(form.peakKiB).median / spread(bare.peakKiB).median);
    std::printf("(this program's own peak, below which no child's can read: %.1f MiB)\n",
                double(ownPeakKiB()) / 1024);
    return 0;
}

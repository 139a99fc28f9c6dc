// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The worksheet of each kind of drill beside the sheet of the default 加法
// at the same count, in one process and side by side: the drill's texts
// measured and the sheet and its key painted into a PDF in memory, at 100
// and at 2000 problems (difficulty 99).  The texts are measured once for
// every kind; what a kind adds is glyphs, as its questions are longer (four
// terms: 21 characters against 加法's 11), and Qt's PDF engine writes and
// compresses a positioned operator for each glyph.  Repetitions in random
// order; each kind's ratio is of medians.
//
// The target is a kind's sheet no slower than today's 加法 sheet: that of a
// reference build, which sheetkinds_against.py runs in turns with this one.
//
//   bench_sheetkinds [Google Benchmark options]
//   bench/sheetkinds_against.py REFERENCE/bench/bench_sheetkinds build/bench/bench_sheetkinds

#include "drillkind.h"
#include "generationrun.h"
#include "medianratioreporter.h"
#include "randomsource.h"
#include "worksheet.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Kind
{
    const char *name;
    DrillOptions options;
};

// clang-format off
const Kind kinds[] = {
    {"Addition",        {}},
    {"Subtraction",     {.kind = DrillKind::Subtraction}},
    {"AddSub4",         {.kind = DrillKind::AddSubBracketed, .terms = 4}},
    {"AddSubPlain4",    {.kind = DrillKind::AddSubPlain, .terms = 4}},
    {"Multiplication3", {.kind = DrillKind::Multiplication, .terms = 3}},
    {"Division",        {.kind = DrillKind::Division}},
    {"MulDiv",          {.kind = DrillKind::MulDiv}},
    {"Mixed",           {.kind = DrillKind::Mixed}},
};
// clang-format on

DrillContent contentOf(const DrillOptions &options, int count)
{
    RunPlan plan = GenerationRun::plan(
        RunInput{QStringLiteral("bench"), QString::number(count), QStringLiteral("99")},
        RunOptions{.drill = options});
    plan.keepContent = true;
    RandomSource source(42);
    GenerationRun run(source);
    const RunResult result = run.run(plan);
    return result.content ? *result.content : DrillContent{};
}

void BM_Sheet(benchmark::State &state, DrillOptions options)
{
    const DrillContent content = contentOf(options, int(state.range(0)));
    if (content.problems.size() != state.range(0)) {
        state.SkipWithError("the drill was not made");
        return;
    }
    for (auto _ : state) {
        const Worksheet worksheet({{.content = content}}, SheetOptions{});
        const QByteArray pdf = worksheet.pdf();
        if (pdf.isEmpty())
            state.SkipWithError("no PDF");
        benchmark::DoNotOptimize(pdf.data());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    for (const Kind &kind : kinds)
        benchmark::RegisterBenchmark((std::string("BM_Sheet/") + kind.name).c_str(), BM_Sheet,
                                     kind.options)
            ->Arg(100)
            ->Arg(2000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter = MedianRatioReporter::everyOneAgainst(
        "BM_Sheet/Addition", "/ BM_Sheet/Addition of this build");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

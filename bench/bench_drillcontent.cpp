// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window does before 印刷 can print the drill just made: the run
// keeping the drill's content as it writes it (now), beside the run followed
// by reading the file back (as before), both writing a real file in a
// temporary folder; 100 problems and 32767, at difficulty 9.  Repetitions in
// random order; the ratio is of medians.

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"

#include "medianratioreporter.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

RunInput inputOf(const benchmark::State &state)
{
    return {QStringLiteral("bench"), QString::number(state.range(0)), QStringLiteral("9")};
}

void BM_RunKeepingContent(benchmark::State &state)
{
    RunPlan plan = GenerationRun::plan(inputOf(state));
    plan.keepContent = true;
    RandomSource source(42);
    GenerationRun run(source);
    for (auto _ : state) {
        const RunResult result = run.run(plan);
        if (!result.content)
            state.SkipWithError("the run kept no content");
        benchmark::DoNotOptimize(result.content->problems.data());
    }
}

void BM_RunThenReadBack(benchmark::State &state)
{
    const RunPlan plan = GenerationRun::plan(inputOf(state));
    RandomSource source(42);
    GenerationRun run(source);
    for (auto _ : state) {
        if (!run.run(plan).created())
            state.SkipWithError("the run did not make its file");
        const DrillFileReader::Result read = DrillFileReader::readFile(plan.fileName);
        if (!std::holds_alternative<DrillContent>(read))
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(&read);
    }
}

void cases(benchmark::internal::Benchmark *family)
{
    family->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_RunKeepingContent)->Apply(cases);
BENCHMARK(BM_RunThenReadBack)->Apply(cases);

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter("BM_RunKeepingContent", "BM_RunThenReadBack",
                                 "(problems): the run keeping its content / the run and the "
                                 "file read back");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

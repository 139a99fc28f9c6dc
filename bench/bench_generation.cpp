// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run's work without the disk, beside a plain loop that makes the same
// bytes: the whole generation run of 100 problems at difficulty 9 and of
// 32767 at difficulties 9 and 32767, reading the three texts, drawing,
// writing the lines and handing 64 KiB chunks to a file system that throws
// them away, against plaindrill.h handing its chunks to nothing.
// Repetitions in random order; the ratio is of medians.

#include "filesystem.h"
#include "generationrun.h"
#include "plaindrill.h"
#include "randomsource.h"

#include "medianratioreporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr quint64 seed = 42;

// Every call succeeds; the bytes go nowhere.
class DiscardingFileSystem : public FileSystem
{
public:
    FileError readSmallFile(const QString &, qint64, QByteArray &) override { return {}; }
    FileError resolve(const QString &name, Target &target) override
    {
        target = Target{name, QStringLiteral(".")};
        return {};
    }
    void removeAbandoned(const QString &) override {}
    FileError createTemporary(const QString &folder, Handle &handle, QString &path) override
    {
        handle = 0;
        path = folder + QStringLiteral("/.discarded");
        return {};
    }
    FileError write(Handle, std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        return {};
    }
    void carryOver(Handle, const Target &) override {}
    FileError sync(Handle) override { return {}; }
    FileError replace(Handle, const QString &, const Target &) override { return {}; }
    FileError close(Handle) override { return {}; }
    FileError syncFolder(const QString &) override { return {}; }
    void remove(const QString &) override {}
    FileError openInPlace(const Target &, Handle &) override { return {}; }
    FileError readAll(Handle, QByteArray &) override { return {}; }
    FileError overwrite(Handle, QByteArrayView) override { return {}; }
    FileError keepBackup(const Target &, QByteArrayView, QString &) override { return {}; }
};

void perProblem(benchmark::State &state)
{
    state.counters["per_problem"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_Run(benchmark::State &state)
{
    RunInput window(QStringLiteral("bench"), QString::number(state.range(0)),
                    QString::number(state.range(1)));
    RandomSource source(seed);
    DiscardingFileSystem fileSystem;
    GenerationRun run(source, fileSystem);
    for (auto _ : state)
        if (!run.run(window).created())
            state.SkipWithError("the run did not make its file");
    perProblem(state);
}

void BM_PlainLoop(benchmark::State &state)
{
    for (auto _ : state)
        PlainDrill::write(seed, int(state.range(0)), int(state.range(1)),
                          [](std::string_view bytes) {
                              benchmark::DoNotOptimize(bytes.data());
                              benchmark::ClobberMemory();
                              return true;
                          });
    perProblem(state);
}

// Problems, difficulty: one list for both, as the ratios pair them case by case.
void cases(benchmark::internal::Benchmark *family)
{
    family->Args({100, 9})
        ->Args({32767, 9})
        ->Args({32767, 32767})
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

} // namespace

BENCHMARK(BM_Run)->Apply(cases);
BENCHMARK(BM_PlainLoop)->Apply(cases);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter("BM_Run", "BM_PlainLoop",
                                 "(problems/difficulty): the run / the plain loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run's work without the disk, beside a plain loop that makes the same
// bytes: the whole generation run of 100 problems at difficulty 9 and of
// 32767 at difficulties 9 and 32767, reading the three texts, drawing,
// writing the lines and handing 64 KiB chunks to a file system that throws
// them away, against plaindrill.h handing its chunks to nothing.
// Repetitions in random order; the ratio is of medians.
//
// Beside them each kind of drill, its header and problems written into a
// sink that keeps nothing, against the default 加法 written the same way.

#include "bytesink.h"
#include "drillbody.h"
#include "drillkind.h"
#include "filesystem.h"
#include "generationrun.h"
#include "linewriter.h"
#include "plaindrill.h"
#include "randomsource.h"

#include "medianratioreporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>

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
    FileError createTemporary(const Target &target, Handle &handle, QString &path) override
    {
        handle = 0;
        path = target.folder + QStringLiteral("/.discarded");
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

// The kinds measured, by index; the first is the default 加法.
// clang-format off
const std::array<DrillOptions, 12> measuredKinds = {{
    {},
    {DrillKind::Subtraction},
    {DrillKind::AddSubBracketed},
    {DrillKind::AddSubBracketed, 4},
    {DrillKind::AddSubPlain},
    {DrillKind::AddSubPlain, 4},
    {DrillKind::Multiplication},
    {DrillKind::Multiplication, 3},
    {DrillKind::Division},
    {DrillKind::MulDiv},
    {DrillKind::Mixed},
    {DrillKind::Addition, 0, SignRule::SameOnly, true},
}};
// clang-format on

class DiscardingSink : public ByteSink
{
public:
    bool write(std::string_view bytes) override
    {
        benchmark::DoNotOptimize(bytes.data());
        return true;
    }
};

// Kind index, problems, difficulty.
void BM_Kind(benchmark::State &state)
{
    const DrillOptions options = measuredKinds.at(std::size_t(state.range(0)));
    RandomSource source(seed);
    DiscardingSink sink;
    LineWriter writer;
    ProblemState fields;
    fields.difficulty = std::int16_t(state.range(2));
    for (auto _ : state) {
        source.reseed();
        writer.start(sink);
        DrillBody::writeHeader(options.kind, writer);
        DrillBody::write(options, fields, source, writer, int(state.range(1)), false);
        writer.finish();
    }
    state.counters["per_problem"] =
        benchmark::Counter(double(state.range(1)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void kinds(benchmark::internal::Benchmark *family)
{
    for (std::int64_t difficulty : {9, 32767})
        for (std::size_t kind = 0; kind < measuredKinds.size(); ++kind)
            family->Args({std::int64_t(kind), 32767, difficulty});
    family->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// The ratios of the run to the plain loop, and then of each kind to the
// default 加法.
class Reporter : public MedianRatioReporter
{
public:
    using MedianRatioReporter::MedianRatioReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        MedianRatioReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_name.function_name == "BM_Kind" && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "median")
                m_kinds[run.run_name.args] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        MedianRatioReporter::Finalize();
        for (const auto &[arguments, median] : m_kinds) {
            // The default 加法 of the same count and difficulty: kind 0.
            const auto addition = m_kinds.find("0" + arguments.substr(arguments.find('/')));
            if (addition == m_kinds.end())
                continue;
            std::printf("(kind/problems/difficulty) %s: the kind / the default 加法, medians: "
                        "%.2f×\n",
                        arguments.c_str(), median / addition->second);
        }
    }

private:
    std::map<std::string, double> m_kinds;
};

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
BENCHMARK(BM_Kind)->Apply(kinds);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter("BM_Run", "BM_PlainLoop", "(problems/difficulty): the run / the plain loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

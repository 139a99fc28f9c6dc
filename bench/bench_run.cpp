// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The generation run writing 100 and 32767 problems, beside the floors: the
// same bytes written with one plain write, and with one atomic save as the
// run itself does.  The difference is what making the problems costs.

#include "generationrun.h"
#include "randomsource.h"
#include "safefile.h"

#include "fakewindow.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

struct WorkDir
{
    WorkDir() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~WorkDir() { QDir::setCurrent(previous); }
    QString previous;
    QTemporaryDir dir;
};

void perProblem(benchmark::State &state)
{
    state.counters["per_problem"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The bytes of one run of the given size.
QByteArray drillBytes(int problems)
{
    WorkDir workDir;
    FakeWindow window(QStringLiteral("bench"), QString::number(problems), QStringLiteral("9"));
    RandomSource source(1);
    GenerationRun run(window, source);
    run.run();
    QFile file(QStringLiteral("bench.tkm"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_Run(benchmark::State &state)
{
    WorkDir workDir;
    FakeWindow window(QStringLiteral("bench"), QString::number(state.range(0)),
                      QStringLiteral("9"));
    RandomSource source;
    GenerationRun run(window, source);
    for (auto _ : state)
        benchmark::DoNotOptimize(run.run());
    perProblem(state);
}

void BM_FloorPlainWrite(benchmark::State &state)
{
    WorkDir workDir;
    const QByteArray bytes = drillBytes(int(state.range(0)));
    for (auto _ : state) {
        QFile file(QStringLiteral("floor.tkm"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        benchmark::DoNotOptimize(file.write(bytes));
    }
    perProblem(state);
}

void BM_FloorAtomicSave(benchmark::State &state)
{
    WorkDir workDir;
    const QByteArray bytes = drillBytes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SafeFile::save(QStringLiteral("floor.tkm"), bytes));
    perProblem(state);
}

} // namespace

BENCHMARK(BM_Run)->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorPlainWrite)->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorAtomicSave)->Arg(100)->Arg(32767)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();

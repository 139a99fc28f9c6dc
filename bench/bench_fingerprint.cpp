// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 照合番号 of a drill of 32767 problems, which a worksheet computes for
// each drill of a set as it is measured, beside the way it was computed
// before (a string of each problem's numbers handed to the hash): the same
// number, which the benchmark checks.  Google Benchmark repetitions in
// random order, and the ratio of the medians.

#include "contentfingerprint.h"
#include "drillcontent.h"

#include "medianratioreporter.h"

#include <QCryptographicHash>

#include <benchmark/benchmark.h>

namespace {

DrillContent drill()
{
    DrillContent content;
    for (int i = 0; i < 32767; ++i) {
        const auto a = qint16(quint32(i) * 7919u % 65536u - 32768);
        const auto b = qint16(quint32(i) * 104729u % 65536u - 32768);
        content.problems.append(DrillProblem{a, b, a + b, 1 + i % 20, QString()});
    }
    return content;
}

// The fingerprint as it was made before: three byte arrays for each problem.
QString asBefore(const DrillContent &drill)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("tkmMaker drill 1\n");
    for (const DrillProblem &problem : drill.problems)
        hash.addData(QByteArray(QByteArray::number(problem.term1) + ' ' +
                                QByteArray::number(problem.term2) + ' ' +
                                QByteArray::number(problem.praiseRow) + '\n'));
    const QByteArray digest = hash.result();
    quint64 bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = bits << 8 | quint8(digest[i]);
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    QString text;
    for (int i = 7; i >= 0; --i) {
        text += QLatin1Char(symbols[bits >> (5 * i) & 31]);
        if (i == 4)
            text += u'-';
    }
    return text;
}

void BM_Fingerprint(benchmark::State &state)
{
    const DrillContent content = drill();
    if (ContentFingerprint::of(content) != asBefore(content))
        state.SkipWithError("not the number it was");
    for (auto _ : state)
        benchmark::DoNotOptimize(ContentFingerprint::of(content));
}

void BM_FingerprintAsBefore(benchmark::State &state)
{
    const DrillContent content = drill();
    for (auto _ : state)
        benchmark::DoNotOptimize(asBefore(content));
}

} // namespace

BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FingerprintAsBefore)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter("BM_Fingerprint", "BM_FingerprintAsBefore",
                                 "32767 problems: the fingerprint / as it was made before");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

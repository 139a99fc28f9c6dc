// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A large run from a fixed seed: the magnitudes, signs and praise rows must
// be uniform.  The same check must reject a generator that is only slightly
// biased, or it proves nothing.

#include "generationrun.h"
#include "randomsource.h"

#include "drillproblems.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Pearson's chi-square statistic of counts against equal expected counts.
double chiSquare(const std::vector<int> &counts)
{
    double total = 0;
    for (int count : counts)
        total += count;
    const double expected = total / double(counts.size());
    double statistic = 0;
    for (int count : counts)
        statistic += (count - expected) * (count - expected) / expected;
    return statistic;
}

// Critical values at the 0.1 % level: a fair generator exceeds them once in a
// thousand seeds, and this seed is fixed.
constexpr double criticalDf1 = 10.828;
constexpr double criticalDf8 = 26.124;
constexpr double criticalDf19 = 43.820;

struct Distributions
{
    std::vector<int> magnitudes = std::vector<int>(9); // 1 … 9
    std::vector<int> signs = std::vector<int>(2);      // negative, positive
    std::vector<int> praiseRows = std::vector<int>(20);
};

Distributions drawDrill(UniformSource &source)
{
    TempWorkDir workDir;
    RunInput window(u"stats"_s, u"20000"_s, u"9"_s);
    GenerationRun run(source);
    Distributions d;
    if (run.run(window).outcome != RunOutcome::Created)
        return d;
    const QList<DrillProblem> readBack = drillProblems(DrillFileReader::readFile(u"stats.tkm"_s));
    for (const DrillProblem &problem : readBack) {
        for (int term : {problem.term1, problem.term2}) {
            ++d.magnitudes.at(std::abs(term) - 1);
            ++d.signs.at(term > 0 ? 1 : 0);
        }
        ++d.praiseRows.at(problem.praiseRow - 1);
    }
    return d;
}

// The real source with every draw raised to a power a little above 1.
class BiasedSource : public UniformSource
{
public:
    explicit BiasedSource(quint64 seed) : m_source(seed) {}
    void reseed() override { m_source.reseed(); }
    double draw() override { return std::pow(m_source.draw(), 1.05); }

private:
    RandomSource m_source;
};

} // namespace

TEST(Statistics, TermsAndPraiseRowsOfALargeRunAreUniform)
{
    RandomSource source(20261220);
    const Distributions d = drawDrill(source);
    EXPECT_EQ(std::accumulate(d.signs.begin(), d.signs.end(), 0), 40000);
    EXPECT_LT(chiSquare(d.magnitudes), criticalDf8);
    EXPECT_LT(chiSquare(d.signs), criticalDf1);
    EXPECT_LT(chiSquare(d.praiseRows), criticalDf19);
}

TEST(Statistics, TheCheckRejectsASlightlyBiasedGenerator)
{
    BiasedSource source(20261220);
    const Distributions d = drawDrill(source);
    EXPECT_EQ(std::accumulate(d.signs.begin(), d.signs.end(), 0), 40000);
    EXPECT_GT(chiSquare(d.magnitudes), criticalDf8);
    EXPECT_GT(chiSquare(d.signs), criticalDf1);
    EXPECT_GT(chiSquare(d.praiseRows), criticalDf19);
}

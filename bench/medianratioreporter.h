// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>

// The console's table (plain when the output is not a terminal), then for
// each set of arguments the ratio of the measured benchmark's median to its
// floor's, measured side by side in the same run: of one benchmark, or of
// every other one.
class MedianRatioReporter : public benchmark::ConsoleReporter
{
public:
    // `what` says the ratio: "the run / the plain loop".
    MedianRatioReporter(std::string measured, std::string floor, std::string what)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
          m_measured(std::move(measured)), m_floor(std::move(floor)), m_what(std::move(what))
    {
    }

    // Every benchmark but the floor against it; `what` follows each name.
    static MedianRatioReporter everyOneAgainst(std::string floor, std::string what)
    {
        return MedianRatioReporter({}, std::move(floor), std::move(what));
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.args][run.run_name.function_name] =
                    run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto &[arguments, medians] : m_medians) {
            if (!medians.count(m_floor))
                continue;
            const char *space = arguments.empty() ? "" : " ";
            if (!m_measured.empty()) {
                if (medians.count(m_measured))
                    std::printf("%s%s%s, medians: %.2f×\n", arguments.c_str(), space,
                                m_what.c_str(), medians[m_measured] / medians[m_floor]);
                continue;
            }
            for (const auto &[name, median] : medians)
                if (name != m_floor)
                    std::printf("%s%s%s %s, medians: %.2f×\n", arguments.c_str(), space,
                                name.c_str(), m_what.c_str(), median / medians[m_floor]);
        }
    }

private:
    std::string m_measured;
    std::string m_floor;
    std::string m_what;
    std::map<std::string, std::map<std::string, double>> m_medians;
};

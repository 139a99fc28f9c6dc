// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "uniformsource.h"

#include <functional>
#include <vector>

// A uniform source that gives chosen draws, over and over, and counts what
// the run asks of it.
class ScriptedSource : public UniformSource
{
public:
    explicit ScriptedSource(std::vector<double> draws) : m_draws(std::move(draws)) {}

    void reseed() override
    {
        ++reseeds;
        drawsSinceReseed = 0;
        if (onReseed)
            onReseed();
    }

    double draw() override
    {
        ++drawsSinceReseed;
        ++draws;
        return m_draws[m_next++ % m_draws.size()];
    }

    int reseeds = 0;
    long long draws = 0;
    long long drawsSinceReseed = 0;
    std::function<void()> onReseed;

private:
    std::vector<double> m_draws;
    std::size_t m_next = 0;
};

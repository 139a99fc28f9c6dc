// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the problem procedures get their randomness.  The window and the
// command line use RandomSource; tests feed chosen draws.
class UniformSource
{
public:
    virtual ~UniformSource() = default;

    // Starts a new sequence.  The run calls it once, before its first draw.
    virtual void reseed() = 0;

    // A number uniformly distributed in [0, 1).
    virtual double draw() = 0;
};

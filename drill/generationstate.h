// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "problemstate.h"

#include <QString>
#include <QtGlobal>

// The fields that the problem procedures and the generation run hand to one
// another: the procedures' own (ProblemState, difficulty among them) and
// those that only the run sets and reads.
struct GenerationState : ProblemState
{
    // Set by the run.
    QString fileName;
    qint16 problemCount = 0;
};

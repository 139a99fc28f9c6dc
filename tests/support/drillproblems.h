// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillfilereader.h"

#include <gtest/gtest.h>

// The problems of a drill file that the reader took; for a refused file none,
// and a test failure that names the reader's reason.
inline QList<DrillProblem> drillProblems(const DrillFileReader::Result &result)
{
    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result)) {
        ADD_FAILURE() << "the drill file was refused: " << refusal->message().toStdString();
        return {};
    }
    return std::get<DrillContent>(result).problems;
}

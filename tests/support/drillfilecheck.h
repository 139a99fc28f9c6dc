// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads a drill file back the way the drill program would: the header block,
// then records of eight lines.  Used to check whole files from large runs.
struct DrillProblem
{
    int term1 = 0;
    int term2 = 0;
    int answer = 0;
    int praiseRow = 0;
};

struct DrillFileCheck
{
    QList<DrillProblem> problems;
    QString error; // empty when the file is well formed

    static DrillFileCheck read(const QByteArray &bytes);
    static DrillFileCheck readFile(const QString &fileName);
};

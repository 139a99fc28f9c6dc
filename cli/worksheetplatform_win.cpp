// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetplatform.h"

#include <QStringList>

QStringList WorksheetPlatform::moduleCandidates()
{
    // Windows looks in the program's own folder first.
    return {QStringLiteral("tkmmaker-worksheet")};
}

QString WorksheetPlatform::whyQtCannotStart()
{
    // Windows has no small limit of open handles that a shell could set.
    return {};
}

void WorksheetPlatform::chooseQtPlatform()
{
    // Windows' own platform needs no display to paint a PDF.
}

std::unique_ptr<QObject> WorksheetPlatform::runtimeFolder()
{
    // Qt keeps no runtime folder of the session on Windows.
    return nullptr;
}

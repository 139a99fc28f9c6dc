// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetplatform.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <iterator>
#include <windows.h>

QStringList WorksheetPlatform::moduleCandidates()
{
    // Beside the program, and nowhere else: by its bare name the loader
    // would go on to the folders of PATH, and the current one.
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return {};
    const QString program =
        QDir::fromNativeSeparators(QString::fromWCharArray(path, qsizetype(length)));
    return {QFileInfo(program).absolutePath() + QStringLiteral("/tkmmaker-worksheet.dll")};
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

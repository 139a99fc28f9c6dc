// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandlinetext.h"

#include <QString>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

bool CommandLineText::argumentsAreText(int, char **)
{
    // Windows hands the program the command line as UTF-16, which is text
    // throughout; argv is only a lossy copy of it in the ANSI code page.
    return true;
}

QStringList CommandLineText::arguments(int, char **)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 1; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

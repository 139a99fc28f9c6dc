// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandlinetext.h"

bool CommandLineText::argumentsAreText(int, char **)
{
    // Windows hands Qt the command line as UTF-16, which is text throughout;
    // argv is only a lossy copy of it in the ANSI code page.
    return true;
}

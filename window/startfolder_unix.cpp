// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startfolder.h"

void chooseStartFolder()
{
    // A desktop starts programs in the user's home, never in bin/.
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processsetup.h"

void ProcessSetup::prepare()
{
    // Windows has neither signal: its writes fail with an error instead.
}

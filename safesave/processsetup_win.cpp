// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processsetup.h"

#include "interruptcleanup.h"

void ProcessSetup::prepare()
{
    // Windows has neither SIGXFSZ nor SIGPIPE: its writes fail with an error instead.
    InterruptCleanup::install();
}

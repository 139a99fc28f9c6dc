// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processsetup.h"

#include "interruptcleanup.h"

#include <csignal>

// Ignores both signals for the whole process, then lets InterruptCleanup install its handler.
void ProcessSetup::prepare()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    InterruptCleanup::install();
}

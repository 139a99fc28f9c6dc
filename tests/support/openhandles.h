// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How many files, pipes and other system handles the process holds open now:
// a number that must not grow over a day of runs.  openhandles_unix.cpp and
// openhandles_win.cpp count them as each system can.
int openHandleCount();

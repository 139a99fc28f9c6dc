// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

enum class ConsoleStream { Output, Error };

// Writes a line (or lines, parted by \n) and a line end to standard output or
// standard error, so that it reads right where it lands: a terminal, a
// console window, a pipe or a file.
// consoleoutput_unix.cpp and consoleoutput_win.cpp say how on each platform.
void writeConsoleLine(ConsoleStream stream, const QString &line);

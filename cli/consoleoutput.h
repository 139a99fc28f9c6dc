// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

enum class ConsoleStream { Output, Error };

// Writes a line (or lines, parted by \n) and a line end to standard output or
// standard error, so that it reads right where it lands: a terminal, a
// console window, a pipe or a file.
// consoleoutput_unix.cpp and consoleoutput_win.cpp say how on each platform.
// False when the line could not be written (a full disk), though someone
// still waits for it; a reader that went away is no failure.
bool writeConsoleLine(ConsoleStream stream, const QString &line);

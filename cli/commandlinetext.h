// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// The command line's arguments as the system hands them over, read by the
// program itself: Qt's application is given the program's name alone, so
// that no argument of the user's (-platform, -reverse …) reaches Qt.
namespace CommandLineText {

// Every argument is text: on POSIX systems, bytes that decode to characters
// and encode back to the same bytes.
bool argumentsAreText(int argc, char **argv);

// Every argument but the program's name, as text: decoded from the locale's
// encoding on POSIX systems, taken from the UTF-16 command line on Windows.
QStringList arguments(int argc, char **argv);

} // namespace CommandLineText

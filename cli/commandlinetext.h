// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The command line's arguments as the system hands them over.
namespace CommandLineText {

// Every argument is text: on POSIX systems, bytes that decode to characters
// and encode back to the same bytes.
bool argumentsAreText(int argc, char **argv);

} // namespace CommandLineText

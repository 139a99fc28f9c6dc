// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What both programs do first, before any file is written.
namespace ProcessSetup {

// A file-size limit or a closed output pipe would otherwise end the program
// with a signal, in the middle of a run and without a word; ignored, they
// become errors of the write that met them (EFBIG, EPIPE), which the run and
// the command line report.  An interruption (SIGINT, SIGTERM, SIGHUP; Ctrl+C
// or a closed console on Windows) first takes away the temporary file of a
// save under way (InterruptCleanup).
void prepare();

} // namespace ProcessSetup

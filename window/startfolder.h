// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a drill named without a folder goes: the working folder, unless the
// window was started in the program's own folder (the installer's shortcuts,
// a double click in Explorer), where on Windows no teacher would look for it
// and Program Files is not the user's to write: then the user's Documents, as
// the system names it at this start.  Elsewhere the working folder always.
// Call once QCoreApplication exists.
void chooseStartFolder();

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// Where the worksheet module lies and which Qt platform it paints on: what
// differs between the systems, one file each (worksheetplatform_unix.cpp,
// worksheetplatform_win.cpp).
namespace WorksheetPlatform {

// The files to load the module from, first to last.  Asked before the
// application exists, so the command's folder comes from the system.
QStringList moduleCandidates();

// Before the module's QGuiApplication: a platform that needs no display.
void chooseQtPlatform();

} // namespace WorksheetPlatform

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

// Where the worksheet module lies and what Qt needs of the system to paint
// with it: what differs between the systems, one file each
// (worksheetplatform_unix.cpp, worksheetplatform_win.cpp).
namespace WorksheetPlatform {

// The files to load the module from, first to last.  Asked before the
// application exists, so the command's folder comes from the system.
QStringList moduleCandidates();

// Why the module's QGuiApplication could not start here, in Japanese, asked
// before it is made: Qt ends the program when it cannot open its plugins
// (too few open files), and fails where too little memory is left for it.
// Empty when it can.
QString whyQtCannotStart();

// Before the module's QGuiApplication: a platform that needs no display.
void chooseQtPlatform();

// Before the module's QGuiApplication: where the session has no runtime
// folder, one of the run's own, which Qt looks into as it starts, and which
// is removed with the returned object.  Qt would otherwise make one in /tmp
// that stays.  Null where nothing is needed.
std::unique_ptr<QObject> runtimeFolder();

} // namespace WorksheetPlatform

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// What an interrupted program takes away before it ends: the named temporary
// files of the saves under way.  ProcessSetup::prepare() installs the
// handler (SIGINT, SIGTERM and SIGHUP; on Windows Ctrl+C, Ctrl+Break and the
// closing of the console or the session), which removes them and then ends
// the program as the interruption would have, with its usual status.
//
// The file system tells it of each file: a slot is reserved while
// interruptions are held off, the file is made, and its name is published
// or the slot given back; so the handler, on whichever thread it runs, never
// misses a file that exists and never removes one that is not the save's.
namespace InterruptCleanup {

// Holds interruptions off for its life, on whichever thread they arrive: one
// that comes meanwhile is handled once the Hold ends.
class Hold
{
public:
    Hold();
    ~Hold();
    Q_DISABLE_COPY_MOVE(Hold)
};

// The line, in Japanese, that an interruption held off by the Holds now
// under way says on standard error as it ends the program once they end:
// what the held work did, which no status line will say.  Windows: not said.
void sayIfInterrupted(const QString &line);

// Installs the handler; an interruption that the program was started to
// ignore (as nohup does) stays ignored.
void install();

// A slot for a file about to be made, or -1 when all are taken; under a Hold.
int reserve();
// The file made for the slot, which the handler is to remove; `handle` is
// the open file on Windows, which removes it through its handle.
void publish(int slot, const QString &path, qintptr handle);
// The file of the slot was not made.
void cancel(int slot);
// The file's handle is closed (Windows): the handler removes it by its name.
void closed(const QString &path);
// The file is gone or in place: nothing to remove any more.
void forget(const QString &path);

} // namespace InterruptCleanup

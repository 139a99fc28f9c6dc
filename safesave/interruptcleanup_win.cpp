// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows calls the handler on a thread of its own when Ctrl+C or Ctrl+Break
// is pressed or the console or the session is closed.  It takes the lock that
// a Hold holds and keeps it, so that no save starts another file while the
// program ends.  A file still open is deleted through its handle, as nothing
// else may delete it, when the ending program closes the handle; a closed one
// by its name.

#include "interruptcleanup.h"

#include <iterator>
#include <windows.h>

namespace {

struct Slot
{
    bool used = false;
    bool published = false;
    QString path;
    HANDLE file = nullptr;
};

SRWLOCK lock = SRWLOCK_INIT;
Slot pending[4];
thread_local int holds = 0;

BOOL WINAPI onControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    AcquireSRWLockExclusive(&lock); // kept: the program is ending
    for (Slot &slot : pending) {
        if (!slot.published)
            continue;
        FILE_DISPOSITION_INFO dispose = {TRUE};
        if (!slot.file ||
            !SetFileInformationByHandle(slot.file, FileDispositionInfo, &dispose, sizeof dispose))
            DeleteFileW(reinterpret_cast<const wchar_t *>(slot.path.utf16()));
    }
    // The next handler, the system's, ends the program as the event would.
    return FALSE;
}

} // namespace

InterruptCleanup::Hold::Hold()
{
    if (holds++ == 0)
        AcquireSRWLockExclusive(&lock);
}

InterruptCleanup::Hold::~Hold()
{
    if (--holds == 0)
        ReleaseSRWLockExclusive(&lock);
}

void InterruptCleanup::sayIfInterrupted(const QString &)
{
    // The console's control handler ends the program on its own thread.
}

void InterruptCleanup::install()
{
    SetConsoleCtrlHandler(onControl, TRUE);
}

int InterruptCleanup::reserve()
{
    for (int i = 0; i < int(std::size(pending)); ++i) {
        if (!pending[i].used) {
            pending[i].used = true;
            return i;
        }
    }
    return -1;
}

void InterruptCleanup::publish(int slot, const QString &path, qintptr handle)
{
    if (slot < 0)
        return;
    pending[slot].path = path;
    pending[slot].file = reinterpret_cast<HANDLE>(handle);
    pending[slot].published = true;
}

void InterruptCleanup::cancel(int slot)
{
    if (slot >= 0)
        pending[slot] = Slot{};
}

void InterruptCleanup::closed(const QString &path)
{
    const Hold hold;
    for (Slot &slot : pending)
        if (slot.published && slot.path == path)
            slot.file = nullptr;
}

void InterruptCleanup::forget(const QString &path)
{
    const Hold hold;
    for (Slot &slot : pending)
        if (slot.published && slot.path == path)
            slot = Slot{};
}

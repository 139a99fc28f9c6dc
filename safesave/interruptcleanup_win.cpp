// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows calls the handler on a thread of its own when Ctrl+C or Ctrl+Break
// is pressed or the console or the session is closed.  It takes the lock that
// a Hold holds and keeps it, so that no save starts another file while the
// program ends.  A file still open is deleted through its handle, as nothing
// else may delete it, when the ending program closes the handle; a closed one
// by its name.  What a held save did (sayIfInterrupted()) is said on
// standard error before the program ends.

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
// Under the lock: what the last held work did, until other work is held.
// Kept past the Hold, as the handler's thread may start only after it ends.
QString lastWords;

// A line on standard error: UTF-16 to a console, the console's code page
// (as the command line writes) to a file or a pipe.
void sayOnStandardError(const QString &line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    const QString text = line + u"\r\n";
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    const UINT codePage = GetConsoleOutputCP() ? GetConsoleOutputCP() : GetACP();
    const auto *wideText = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size =
        WideCharToMultiByte(codePage, 0, wideText, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, wideText, int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    WriteFile(error, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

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
    if (!lastWords.isEmpty())
        sayOnStandardError(lastWords);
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
    if (holds++ != 0)
        return;
    AcquireSRWLockExclusive(&lock);
    lastWords.clear();
}

InterruptCleanup::Hold::~Hold()
{
    if (--holds == 0)
        ReleaseSRWLockExclusive(&lock);
}

void InterruptCleanup::sayIfInterrupted(const QString &line)
{
    const Hold hold;
    lastWords = line;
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

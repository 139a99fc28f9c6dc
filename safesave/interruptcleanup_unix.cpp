// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The handler is a signal handler: it only reads the slots and atomics,
// unlinks, and raises the signal again, all of which are safe there.  A slot
// is an atomic state and a name that is written only while the slot is
// reserved, so the handler reads a name whole or not at all.  A signal that
// comes during a Hold, on whichever thread it is delivered, is kept and
// raised again when the Hold ends.

#include "interruptcleanup.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace {

enum State : int { Free, Reserved, Published, Removing };

struct Slot
{
    std::atomic<int> state{Free};
    char path[4096];
};

// More than the saves that one program has under way at once.
Slot pending[4];

constexpr int interruptions[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t interruptionSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : interruptions)
        sigaddset(&set, signal);
    return set;
}

thread_local int holds = 0;
thread_local QByteArray lastWords; // said before a held interruption ends the program
std::atomic<int> holding{0};       // Holds on any thread
std::atomic<int> heldSignal{0};    // what came during one

extern "C" void onInterruption(int signal)
{
    const int savedErrno = errno;
    heldSignal.store(signal);
    if (holding.load() > 0) {
        errno = savedErrno;
        return; // raised again when the Hold ends
    }
    heldSignal.store(0);
    for (Slot &slot : pending) {
        int expected = Published;
        if (slot.state.compare_exchange_strong(expected, Removing))
            ::unlink(slot.path);
    }
    // With the default action, the signal raised again ends the program once
    // the handler returns, as it would have without one.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
}

} // namespace

InterruptCleanup::Hold::Hold()
{
    if (holds++ == 0)
        holding.fetch_add(1);
}

InterruptCleanup::Hold::~Hold()
{
    if (--holds > 0)
        return;
    holding.fetch_sub(1);
    const QByteArray words = std::exchange(lastWords, {});
    if (const int signal = heldSignal.exchange(0); signal != 0 && holding.load() == 0) {
        if (!words.isEmpty())
            (void)!::write(STDERR_FILENO, words.constData(), size_t(words.size()));
        ::raise(signal);
    }
}

void InterruptCleanup::sayIfInterrupted(const QString &line)
{
    lastWords = (line + u'\n').toLocal8Bit();
}

void InterruptCleanup::install()
{
    for (int signal : interruptions) {
        struct sigaction before;
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onInterruption;
        // The other interruptions wait while the handler runs, so that none
        // ends the program halfway through the cleanup.
        action.sa_mask = interruptionSet();
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

int InterruptCleanup::reserve()
{
    for (int i = 0; i < int(std::size(pending)); ++i) {
        int expected = Free;
        if (pending[i].state.compare_exchange_strong(expected, Reserved))
            return i;
    }
    return -1;
}

void InterruptCleanup::publish(int slot, const QString &path, qintptr)
{
    if (slot < 0)
        return;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof pending[slot].path)) {
        cancel(slot);
        return;
    }
    std::memcpy(pending[slot].path, name.constData(), size_t(name.size()) + 1);
    pending[slot].state.store(Published);
}

void InterruptCleanup::cancel(int slot)
{
    if (slot >= 0)
        pending[slot].state.store(Free);
}

void InterruptCleanup::closed(const QString &)
{
    // An unlink needs no handle.
}

void InterruptCleanup::forget(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (Slot &slot : pending) {
        if (slot.state.load() != Published || std::strcmp(slot.path, name.constData()) != 0)
            continue;
        // Removing: the handler has it, and the program is ending.
        int expected = Published;
        slot.state.compare_exchange_strong(expected, Free);
    }
}

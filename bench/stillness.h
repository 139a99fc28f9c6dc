// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// How still the window's thread stands while `work` runs on it: a timer of
// 10 ms's lateness, how much longer than its 10 ms it waited at the most,
// and how many times past 100 ms.  The work must let the event loop run (a
// progress dialog does), or the timer never fires.
inline std::pair<double, int> stillness(const std::function<void()> &work)
{
    constexpr int tick = 10;
    QElapsedTimer sinceTick;
    double latest = 0;
    int late = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double lateness = double(sinceTick.nsecsElapsed()) / 1e6 - tick;
        latest = std::max(latest, lateness);
        late += lateness > 100;
        sinceTick.start();
    });
    timer.start(tick);
    sinceTick.start();
    work();
    timer.stop();
    return {latest, late};
}

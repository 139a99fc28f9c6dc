// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into a window program for bench_firstframe, this tells when its
// first frame is on the screen: once a window has had its first paint event
// and the painting that goes with it has been handed to the X server, a round
// trip to the server (QGuiApplication::sync) makes sure the server has drawn
// it.  The moment after that, on the monotonic clock that bench_firstframe
// reads too, goes to standard output in nanoseconds, and the program ends.
//
// It starts itself with the application object, so that the program's own
// main() needs no change: firstframe_form1 is window/main.cpp as it is.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_painted = true;
            // Runs once the paint event is done: the repaint that it is part
            // of paints every child and flushes the frame before it returns.
            QMetaObject::invokeMethod(this, &FirstFrame::report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        QGuiApplication::sync();
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool m_painted = false;
};

void watchForTheFirstFrame()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstFrame)

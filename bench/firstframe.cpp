// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into a window program for bench_firstframe, this tells when the
// first frame with the window's content is on the screen.  After each paint
// of a window or of anything in it, once the painting has been handed to the
// X server, a round trip to the server (QGuiApplication::sync) makes sure
// the server has drawn it; the clock is read then.  The window is taken back
// from the server: a frame of one colour from edge to edge is a blank one,
// and the next paint is waited for.  For the first frame with more than one
// colour, the moment (on the monotonic clock that bench_firstframe reads
// too, in nanoseconds) and the process's peak memory until then (in KiB, of
// which taking the frame back is not part) go to standard output, and the
// program ends.
//
// It starts itself with the application object, so that the program's own
// main() needs no change: firstframe_form1 is window/main.cpp as it is.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

long long monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

bool hasContent(const QImage &frame)
{
    if (frame.isNull())
        return false;
    const QRgb first = frame.pixel(0, 0);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != first)
                return true;
    return false;
}

class FirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_window) {
            m_window = static_cast<QWidget *>(watched)->window();
            // Runs once the paint event is done: the repaint that it is part
            // of paints every child and flushes the frame before it returns.
            QMetaObject::invokeMethod(this, &FirstFrame::check, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        QGuiApplication::sync();
        const long long drawnNs = monotonicNs();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QWidget *window = m_window;
        m_window = nullptr; // the next paint is checked again
        if (!window || !hasContent(window->screen()->grabWindow(window->winId()).toImage()))
            return;
        std::printf("%lld %ld\n", drawnNs, usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QPointer<QWidget> m_window; // painted, and not yet checked
};

void watchForTheFirstFrame()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame(app));
    // A window that never shows its content ends without saying a moment,
    // and bench_firstframe fails.
    QTimer::singleShot(60000, app, [] { QCoreApplication::exit(1); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstFrame)

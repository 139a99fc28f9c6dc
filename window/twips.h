// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGuiApplication>
#include <QPointF>
#include <QRect>
#include <QScreen>

// The window's layout is given in twips, 1/1440 inch, like its font sizes in
// points, 1/72 inch.  Qt turns points into pixels through the screen's logical
// DPI (96 on Windows and Linux, 72 on macOS; Qt's high-DPI scaling carries
// the result onto larger screens), so twips go through the same DPI: a label
// then stays as tall as its text on every platform.  At 96 DPI, 15 twips are
// one pixel.  Every twip of the window goes through these functions.
namespace Twips {

constexpr int perInch = 1440;

// The DPI by which Qt sizes fonts given in points.
inline int logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

constexpr int toPixels(int twips, int dpi)
{
    return (twips * dpi + perInch / 2) / perInch;
}

inline int toPixels(int twips)
{
    return toPixels(twips, logicalDpi());
}

inline QRect rect(int left, int top, int width, int height)
{
    const int dpi = logicalDpi();
    return QRect(toPixels(left, dpi), toPixels(top, dpi), toPixels(width, dpi),
                 toPixels(height, dpi));
}

// A rectangle given in twips, in pixels.
inline QRect rect(const QRect &twips)
{
    return rect(twips.x(), twips.y(), twips.width(), twips.height());
}

// For text drawn on the window's surface, whose positions need not fall on
// whole pixels.
inline QPointF point(int x, int y)
{
    const double pixelsPerTwip = double(logicalDpi()) / perInch;
    return QPointF(x * pixelsPerTwip, y * pixelsPerTwip);
}

} // namespace Twips

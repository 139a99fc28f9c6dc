// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QRect>

// The window's layout is given in twips, 1/1440 inch.  Qt lays widgets out in
// device-independent pixels of 1/96 inch, so 15 twips are one pixel; Qt's
// high-DPI scaling carries that onto larger screens.  Every twip of the window
// goes through these functions.
namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips)
{
    return (twips + perPixel / 2) / perPixel;
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// A rectangle given in twips, in pixels.
constexpr QRect rect(const QRect &twips)
{
    return rect(twips.x(), twips.y(), twips.width(), twips.height());
}

// For text drawn on the window's surface, whose positions need not fall on
// whole pixels.
constexpr QPointF point(int x, int y)
{
    return QPointF(double(x) / perPixel, double(y) / perPixel);
}

} // namespace Twips

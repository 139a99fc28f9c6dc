// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>

// Where the window goes on the screen.  The layout places the form's client
// area; the menu bar lies above it inside the window, so the window starts
// that much higher.  On a small screen it moves down only as far as keeps
// its frame (the title bar above the window) inside the screen's available
// area.
class WindowPlacement
{
public:
    // The window's rectangle, without its frame, in pixels of the screen:
    // `clientArea` as the layout gives it, `menuBarHeight` above it, and
    // `frameTop` the height of the frame above the window (0 where it is not
    // known yet).
    static QRect geometry(const QRect &clientArea, int menuBarHeight, const QRect &available,
                          int frameTop);
};

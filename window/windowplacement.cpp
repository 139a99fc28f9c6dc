// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowplacement.h"

#include <algorithm>

// Grows the client area upward by the menu bar, then lowers the window if its frame would start
// above the available area.
QRect WindowPlacement::geometry(const QRect &clientArea, int menuBarHeight, const QRect &available,
                                int frameTop)
{
    QRect window = clientArea.adjusted(0, -menuBarHeight, 0, 0);
    // moveTop keeps the height, so the bottom moves down equally.
    window.moveTop(std::max(window.top(), available.top() + frameTop));
    return window;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;

// What the generation run needs of the window it runs behind: the three input
// texts, the status area and the beep.  The main window implements it; the
// command line and the tests have their own.
class WindowOperations
{
public:
    virtual ~WindowOperations() = default;

    virtual QString nameText() const = 0;   // txtName
    virtual QString numberText() const = 0; // Number
    virtual QString nanidoText() const = 0; // Nanido

    virtual void clearStatus() = 0;
    // One line of text with its top-left corner at (x, y) twips from the
    // top-left corner of the client area, in the window font.
    virtual void drawStatusLine(int xTwips, int yTwips, const QString &text) = 0;
    virtual void beep() = 0;
};

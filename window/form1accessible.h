// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class StatusArea;

// The main window before assistive technology: a window named by its title
// (Qt would make a plain top-level widget a "client" area, which AT-SPI
// shows as a filler), whose children are its controls and, after them, the
// status area drawn on its surface.
class Form1Accessible : public QAccessibleWidget
{
public:
    explicit Form1Accessible(QWidget *form);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // Makes Qt build these interfaces for Form1 and its status area.  Once is
    // enough; more calls do nothing.
    static void installFactory();

private:
    StatusArea *statusArea() const;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statusareaaccessible.h"

#include "statusarea.h"

#include <QWidget>

// Answers each query from the StatusArea at that moment and caches nothing, so offsets and name
// follow the lines without any synchronising. The area is a plain QObject without a widget, so
// visibility, screen position and parent come from its window.
StatusAreaAccessible::StatusAreaAccessible(StatusArea *area) : QAccessibleObject(area) {}

StatusArea *StatusAreaAccessible::area() const
{
    return static_cast<StatusArea *>(object());
}

QAccessibleInterface *StatusAreaAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(area()->window());
}

QAccessible::State StatusAreaAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !area()->window()->isVisible();
    return state;
}

QString StatusAreaAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? area()->text() : QString();
}

QRect StatusAreaAccessible::rect() const
{
    const QRect band = area()->band();
    // The band is in window coordinates, while accessibility expects screen coordinates.
    return QRect(area()->window()->mapToGlobal(band.topLeft()), band.size());
}

void *StatusAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class at its own address, so the pointer must be
    // converted before it becomes void.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

void StatusAreaAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString StatusAreaAccessible::text(int startOffset, int endOffset) const
{
    return area()->text().mid(startOffset, endOffset - startOffset);
}

int StatusAreaAccessible::characterCount() const
{
    return int(area()->text().size());
}

QRect StatusAreaAccessible::characterRect(int) const
{
    return rect();
}

// The whole text is one run without attributes, whatever offset is asked about.
QString StatusAreaAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

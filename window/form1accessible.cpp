// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1accessible.h"

#include "statusarea.h"
#include "statusareaaccessible.h"

#include <QWidget>

namespace {

// Qt calls this factory with a class name and an object, and it answers for the window and its
// status area. The window's interface numbers its inherited children first and puts the status
// area last, so childCount, child and indexOfChild must agree on that order.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("Form1") && object->isWidgetType())
        return new Form1Accessible(static_cast<QWidget *>(object));
    if (className == QLatin1StringView("StatusArea"))
        return new StatusAreaAccessible(static_cast<StatusArea *>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

Form1Accessible::Form1Accessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

StatusArea *Form1Accessible::statusArea() const
{
    return widget()->findChild<StatusArea *>(QString(), Qt::FindDirectChildrenOnly);
}

int Form1Accessible::childCount() const
{
    return QAccessibleWidget::childCount() + (statusArea() ? 1 : 0);
}

QAccessibleInterface *Form1Accessible::child(int index) const
{
    const int controls = QAccessibleWidget::childCount();
    // With six inherited children, indexes 0 to 5 go to the base class and 6 is the status area.
    if (index == controls && statusArea())
        return QAccessible::queryAccessibleInterface(statusArea());
    return QAccessibleWidget::child(index);
}

int Form1Accessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Without the null test on the object, a missing status area would match an interface that has
    // no object.
    if (child && child->object() && child->object() == statusArea())
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

void Form1Accessible::installFactory()
{
    // A static local's initialiser runs once, so later calls don't register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

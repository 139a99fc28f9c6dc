// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandbutton.h"

#include <QShortcutEvent>

// Answers its own unambiguous shortcut with click() and passes every other event to QPushButton.
CommandButton::CommandButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

bool CommandButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
            // click() emits clicked() before it returns; returning true then keeps QPushButton
            // from starting its delayed click as well.
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "directinput.h"

#include <QInputMethodEvent>
#include <QLineEdit>

DirectInput::DirectInput(QLineEdit *box) : QObject(box), m_box(box) {}

void DirectInput::applyTo(QLineEdit *box)
{
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(new DirectInput(box));
}

bool DirectInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return false;
    if (event->type() == QEvent::InputMethodQuery) {
        // QLineEdit says it takes input methods whatever its attribute says;
        // the input method asks this before it routes any key to its composer.
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        for (uint bit = 0; bit < 32; ++bit) {
            const auto asked = Qt::InputMethodQuery(int(query->queries() & (1u << bit)));
            if (asked)
                query->setValue(asked, asked == Qt::ImEnabled ? QVariant(false)
                                                              : m_box->inputMethodQuery(asked));
        }
        query->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!committed.isEmpty())
            m_box->insert(committed);
        return true;
    }
    return false;
}

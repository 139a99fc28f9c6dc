// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "consolewindow.h"

ConsoleWindow::ConsoleWindow(QString name, QString number, QString nanido)
    : m_name(std::move(name)), m_number(std::move(number)), m_nanido(std::move(nanido))
{
}

QString ConsoleWindow::nameText() const
{
    return m_name;
}

QString ConsoleWindow::numberText() const
{
    return m_number;
}

QString ConsoleWindow::nanidoText() const
{
    return m_nanido;
}

void ConsoleWindow::clearStatus()
{
    m_status.clear();
}

void ConsoleWindow::drawStatusLine(int, int, const QString &text)
{
    // Lines are drawn top to bottom, so their order is their place.
    m_status << text;
}

void ConsoleWindow::beep()
{
    // A script has no use for a beep; the exit status tells it the outcome.
}

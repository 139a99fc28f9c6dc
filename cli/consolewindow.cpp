// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "consolewindow.h"

// Takes over the three texts by move; the inline overrides return them unchanged.
ConsoleWindow::ConsoleWindow(QString name, QString number, QString nanido)
    : m_name(std::move(name)), m_number(std::move(number)), m_nanido(std::move(nanido))
{
}

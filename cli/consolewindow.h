// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowoperations.h"

#include <QString>

// The window operations of the command line: the three texts come from the
// arguments.  The status area and the beep mean nothing here; the command
// line says what the run did from its result.
class ConsoleWindow : public WindowOperations
{
public:
    ConsoleWindow(QString name, QString number, QString nanido);

    QString nameText() const override { return m_name; }
    QString numberText() const override { return m_number; }
    QString nanidoText() const override { return m_nanido; }
    void clearStatus() override {}
    void drawStatusLine(int, int, const QString &) override {}
    void beep() override {}

private:
    QString m_name;
    QString m_number;
    QString m_nanido;
};

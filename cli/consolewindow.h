// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowoperations.h"

#include <QString>
#include <QStringList>

// The window operations of the command line: the three texts come from the
// arguments, and the status area is kept as lines for the caller to print
// when the run is over.
class ConsoleWindow : public WindowOperations
{
public:
    ConsoleWindow(QString name, QString number, QString nanido);

    QString nameText() const override;
    QString numberText() const override;
    QString nanidoText() const override;
    void clearStatus() override;
    void drawStatusLine(int xTwips, int yTwips, const QString &text) override;
    void beep() override;

    // What the status area shows now, top line first.
    const QStringList &statusLines() const { return m_status; }

private:
    QString m_name;
    QString m_number;
    QString m_nanido;
    QStringList m_status;
};

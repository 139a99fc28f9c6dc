// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowoperations.h"

#include <QString>
#include <QStringList>

#include <vector>

// The window operations as a test sees them: three texts to type and a
// status area that remembers where each line was drawn.
class FakeWindow : public WindowOperations
{
public:
    struct StatusLine
    {
        int x;
        int y;
        QString text;
    };

    FakeWindow() = default;
    FakeWindow(QString name, QString number, QString nanido)
        : name(std::move(name)), number(std::move(number)), nanido(std::move(nanido))
    {
    }

    QString nameText() const override { return name; }
    QString numberText() const override { return number; }
    QString nanidoText() const override { return nanido; }

    void clearStatus() override { status.clear(); }
    void drawStatusLine(int x, int y, const QString &text) override
    {
        status.push_back({x, y, text});
    }
    void beep() override { ++beeps; }

    QStringList statusTexts() const
    {
        QStringList texts;
        for (const StatusLine &line : status)
            texts << line.text;
        return texts;
    }

    QString name;
    QString number;
    QString nanido;
    std::vector<StatusLine> status;
    int beeps = 0;
};

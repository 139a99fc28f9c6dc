// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowdialogs.h"

// The platform's own dialogs, file manager and print preview.
class NativeDialogs : public WindowDialogs
{
public:
    QString chooseFolder(QWidget *parent, const QString &current) override;
    QString chooseDrillFile(QWidget *parent, const QString &folder) override;
    std::optional<QString> showFolder(const QString &folder) override;
    void printPreview(QWidget *parent, const DrillContent &drill) override;
    void showMessage(QWidget *parent, const QString &title, const QString &text) override;
    void showRefusal(QWidget *parent, const QString &title, const QString &text) override;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

class QWidget;
struct DrillContent;

// What the window's menus ask of the desktop: the standard dialogs, the
// system's file manager and the print preview.  The program uses
// NativeDialogs; the tests put a script of answers in its place, so that no
// test waits for a dialog.
class WindowDialogs
{
public:
    virtual ~WindowDialogs() = default;

    // The folder that the following runs write into; empty when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &current) = 0;
    // A drill file to open; empty when cancelled.
    virtual QString chooseDrillFile(QWidget *parent, const QString &folder) = 0;
    // Opens the folder in the system's file manager; when it cannot, why
    // not, in Japanese (empty when the system does not say).
    virtual std::optional<QString> showFolder(const QString &folder) = 0;
    // The worksheet of the drill, to print or to save as a PDF.
    virtual void printPreview(QWidget *parent, const DrillContent &drill) = 0;
    virtual void showMessage(QWidget *parent, const QString &title, const QString &text) = 0;
    // What was refused, and why, whole.
    virtual void showRefusal(QWidget *parent, const QString &title, const QString &text) = 0;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button whose mnemonic (Alt and the underlined letter) clicks it the
// moment the key is pressed, as a native Windows button does.  Qt animates
// such a click and sends it 100 ms later: a drill then took a tenth of a
// second to report, and what a fast typist typed after Alt+C was erased by
// the late Clear.  A mnemonic that two buttons share still only moves the
// focus between them.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &text, QWidget *parent);

protected:
    bool event(QEvent *event) override;
};

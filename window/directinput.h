// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QLineEdit;

// Keeps the input method out of a box, the way the number fields of Japanese
// Windows programs turn the IME off: with a Japanese input method on, digits
// typed into a box that takes compositions become an uncommitted ２０ that
// swallows Tab and Alt+S.  The box tells the input method it takes none, and
// whatever input-method event still reaches it composes nothing: a committed
// text goes in as if typed, a composition in progress is dropped.  Digits
// pasted or committed in full width still count (the run reads ２０ as 20).
class DirectInput : public QObject
{
    Q_OBJECT

public:
    // The filter lives as long as the box.
    static void applyTo(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DirectInput(QLineEdit *box);

    QLineEdit *m_box;
};

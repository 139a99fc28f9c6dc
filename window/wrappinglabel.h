// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label that keeps its width and wraps its text only where Japanese text
// may break (PhraseWrap), never inside a word: QLabel's own word wrap follows
// Unicode's rules, which break between any two kana.  Its text, and what
// assistive technology reads, stay the text as given.
class WrappingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappingLabel(const QString &text, QWidget *parent = nullptr);

    // The lines as drawn at the label's width.
    QStringList lines() const;

    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;
};

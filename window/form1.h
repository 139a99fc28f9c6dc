// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "generationrun.h"
#include "randomsource.h"
#include "windowoperations.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class StatusArea;

// The program's one window: three boxes for the name, the number of problems
// and the difficulty, the Start, Clear and Quit buttons, and a status area
// drawn on the window's own surface.  It owns the generation run for its whole
// life and lends it the operations the run needs, which are not part of the
// window's public face.
class Form1 : public QWidget, private WindowOperations
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // What the status area shows now, line by line, each line whole (the
    // screen may shorten a long file name in it).
    QStringList statusTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the generation run asks of the window.
    QString nameText() const override;
    QString numberText() const override;
    QString nanidoText() const override;
    void clearStatus() override;
    void drawStatusLine(int xTwips, int yTwips, const QString &text) override;
    void beep() override;

    void MakeTkm_Click();
    void cmdClear_Click();
    void Cancel_Click();

    QLabel *addLabel(const char *name, const QString &text, const QRect &twips, double points,
                     bool growsToFitText);
    QLineEdit *addTextBox(const char *name, const QRect &twips, QLabel *label);
    QPushButton *addButton(const char *name, const QString &text, const QRect &twips);

    StatusArea *m_statusArea = nullptr;

    QLineEdit *txtName = nullptr;
    QLineEdit *Number = nullptr;
    QLineEdit *Nanido = nullptr;
    QPushButton *MakeTkm = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *Cancel = nullptr;

    RandomSource m_source;
    GenerationRun m_run{*this, m_source};
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillkind.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

// The window's choice of the kind of drill and its options: the menu 種類,
// its eight kinds as one exclusive group, and in the options menu 項の数
// and 符号 as sub-menus and 0 を項に含める, each enabled where the kind has
// it.  With nothing chosen it gives the default options, 加法 of two terms.
class KindMenu : public QObject
{
    Q_OBJECT

public:
    // Adds 種類 to `bar` and the kind's options at the top of `options`.
    KindMenu(QMenuBar &bar, QMenu &options, QObject *parent = nullptr);

    DrillOptions options() const;

    // "正の数・負の数の減法": the kind as the form's second line names it.
    static QString describedKind(DrillKind kind);

signals:
    void changed();

private:
    void kindChosen();

    QActionGroup *m_kinds = nullptr;
    std::array<QAction *, drillKindCount> m_kindActions{};
    QMenu *m_termsMenu = nullptr;
    std::array<QAction *, 3> m_termActions{}; // 2, 3 and 4 terms
    QMenu *m_signsMenu = nullptr;
    std::array<QAction *, 3> m_signActions{}; // as SignRule
    QAction *m_withZero = nullptr;
};

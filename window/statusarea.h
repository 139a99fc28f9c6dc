// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QStringList>

class QFontMetricsF;
class QPainter;
class QWidget;

// The lines that the run draws between the last box and the buttons.  Not a
// control: the window paints them on its own surface, at the positions the
// run gives.  This object keeps them, paints them when asked, and stands for
// them before assistive technology (StatusAreaAccessible): every change is
// announced, so that a screen reader tells whether the drill was made.
//
// A line that holds the drill's file name and would run into the window's
// right margin (as wide as the left one) shows the name shortened in its
// middle; the text kept, and read out, is always the whole line.
class StatusArea : public QObject
{
    Q_OBJECT

public:
    // Covers `band` (pixels of the window) of `window`, which paints it.
    StatusArea(QWidget *window, const QRect &band);

    void clear();
    // One line with its top-left corner at `position` (pixels).  `fileName`
    // is the name of the drill, which the line may hold.
    void addLine(const QPointF &position, const QString &text, const QString &fileName);

    QStringList texts() const;
    // The lines as one text, a line feed between two.
    QString text() const;
    QRect band() const { return m_band; }
    QWidget *window() const;

    // The line as painted with `metrics` in a window `windowWidth` wide.
    QString shownText(qsizetype line, const QFontMetricsF &metrics, int windowWidth) const;
    void paint(QPainter &painter) const;

private:
    struct Line
    {
        QPointF position;
        QString text;
        QString fileName;
    };

    QRect m_band;
    QList<Line> m_lines;
};

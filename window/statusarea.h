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
// run gives.  This object keeps them, lays them out and paints them when
// asked, and stands for them before assistive technology
// (StatusAreaAccessible): every change is announced, so that a screen reader
// tells whether the drill was made.  The text kept, and read out, is always
// every line whole.
//
// A line shows whole when it ends inside the window.  One that does not and
// holds a name (the drill's, the file's opened) shows the name shortened in
// its middle; any other wraps onto the rows below it that the status area
// has free, the lines after it moving down, as far as the band reaches.
// What still does not fit ends in "…" on the last row it has.
class StatusArea : public QObject
{
    Q_OBJECT

public:
    struct Row
    {
        QPointF position; // top-left corner, pixels of the window
        QString text;
    };
    struct Layout
    {
        QList<Row> rows;
        bool cut = false; // some text did not show, not even shortened
    };

    // Covers `band` (pixels of the window) of `window`, which paints it.
    StatusArea(QWidget *window, const QRect &band, qreal lineStep);

    void clear();
    // One line with its top-left corner at `position` (pixels).  `name` is a
    // name that the line holds, which may be shortened on screen.
    void addLine(const QPointF &position, const QString &text, const QString &name);

    QStringList texts() const;
    // The lines as one text, a line feed between two.
    QString text() const;
    QRect band() const { return m_band; }
    QWidget *window() const;

    // The rows as painted with `metrics` in a window `windowWidth` wide.
    Layout layout(const QFontMetricsF &metrics, int windowWidth) const;
    void paint(QPainter &painter) const;

private:
    struct Line
    {
        QPointF position;
        QString text;
        QString name;
    };

    QRect m_band;
    qreal m_lineStep;
    QList<Line> m_lines;
};

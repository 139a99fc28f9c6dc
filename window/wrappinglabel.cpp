// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wrappinglabel.h"

#include "labelfit.h"
#include "phrasewrap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace {

// QLabel lays out plain text in a box two thousand pixels high.
constexpr int layoutHeight = 2000;

} // namespace

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // For the layout system: the height follows the width.
    setWordWrap(true);
}

QStringList WrappingLabel::lines() const
{
    return linesFor(contentsRect().width());
}

QStringList WrappingLabel::linesFor(int width) const
{
    return PhraseWrap::lines(text(), QFontMetricsF(font()), width);
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int textWidth = width - margins.left() - margins.right();
    const QStringList lines = linesFor(textWidth);
    const QString shown = lines.join(u'\n');
    // The lines as QLabel measures plain text, and below them whatever ink
    // of the last line reaches lower (a face whose glyphs hang below its
    // descent).  Only where the last line's glyphs come within a pixel of the
    // bottom is it worth drawing the text to see.
    const int height =
        fontMetrics()
            .boundingRect(QRect(0, 0, textWidth, layoutHeight), int(alignment()), shown)
            .height();
    const QFontMetricsF metrics(font());
    const qreal glyphsBottom = (lines.size() - 1) * metrics.height() + metrics.ascent() +
                               metrics.tightBoundingRect(lines.last()).bottom();
    const int inkBottom = glyphsBottom + 1 <= height
                              ? height
                              : LabelFit::ink(font(), shown, devicePixelRatioF()).bottom() + 1;
    return qMax(height, inkBottom) + margins.top() + margins.bottom();
}

void WrappingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          lines().join(u'\n'), foregroundRole());
}

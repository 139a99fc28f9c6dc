// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "labelfit.h"

#include "phrasewrap.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace {

// One pixel at the 96 dpi the layout is given in.
constexpr double pointStep = 0.75;
// Smaller than this is no longer readable: better a clipped text.
constexpr double smallestPoints = 6;
// Black on white, a pixel half covered.
constexpr int faintestInk = 255 - 128;

// As the window's labels draw their texts.
constexpr int flags = Qt::AlignLeft | Qt::AlignTop;

// Whether font metrics alone settle that one line of `text`, drawn from
// (0, 0), inks nothing outside `box`: the glyphs' boxes, a pixel larger all
// round for the baseline's rounding and for antialiasing, lie inside it.
// Drawing the text costs far more, and is needed only near the edges.
bool surelyInside(const QFont &font, const QString &text, const QRectF &box)
{
    const QFontMetricsF metrics(font);
    const QRectF glyphs = metrics.tightBoundingRect(text).translated(0, metrics.ascent());
    return box.contains(glyphs.adjusted(-1, -1, 1, 1));
}

template <typename Fits> QFont largestFitting(const QFont &nominal, Fits fits)
{
    QFont font = nominal;
    for (double points = nominal.pointSizeF(); points >= smallestPoints; points -= pointStep) {
        font.setPointSizeF(points);
        if (fits(font))
            return font;
    }
    return font;
}

} // namespace

QRect LabelFit::ink(const QFont &font, const QString &text, qreal ratio)
{
    const QFontMetrics metrics(font);
    // Room all round for glyphs that reach out of their lines.
    const int margin = metrics.height();
    const QSize size = metrics.boundingRect(QRect(0, 0, 10000, 10000), flags, text).size() +
                       QSize(2 * margin, 2 * margin);
    QImage image(size * ratio, QImage::Format_Grayscale8);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(margin, margin), size), flags, text);
    painter.end();

    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] <= faintestInk) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRectF(QPointF(left, top) / ratio, QPointF(right + 1, bottom + 1) / ratio)
        .toAlignedRect()
        .translated(-margin, -margin);
}

QFont LabelFit::forBox(const QFont &nominal, const QString &text, const QSize &box, qreal ratio)
{
    return largestFitting(nominal, [&](const QFont &font) {
        return surelyInside(font, text, QRectF(QPoint(), box)) ||
               QRect(QPoint(), box).contains(ink(font, text, ratio));
    });
}

QFont LabelFit::forWidth(const QFont &nominal, const QString &text, int width, qreal ratio)
{
    return largestFitting(nominal, [&](const QFont &font) {
        for (const QString &phrase : PhraseWrap::phrases(text)) {
            const QString words = phrase.trimmed();
            if (surelyInside(font, words, QRectF(0, -10000, width, 20000)))
                continue;
            const QRect phraseInk = ink(font, words, ratio);
            if (phraseInk.left() < 0 || phraseInk.right() >= width)
                return false;
        }
        return true;
    });
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

class QSize;
class QString;

// The size at which a label's text shows whole.  The layout's boxes were
// measured for ＭＳ ゴシック; with a face of other metrics (Noto Sans CJK JP
// draws its glyphs lower in a taller line, and its Latin letters wider) the
// nominal size can overflow a box, and a label then gets the largest smaller
// size that fits, in steps of one pixel.  A face with ＭＳ ゴシック's metrics
// keeps the nominal size.
//
// What must fit is the ink of the text drawn from the box's top-left corner,
// as the window's labels align it: the pixels that glyphs cover at least
// half, which show their shapes.  Not the empty part of the line above and
// below the glyphs, nor the fainter fringe that antialiasing spreads a pixel
// beyond them (cutting it off only makes an edge less soft).  Near the box's
// edges the text is drawn to find it: font metrics give the glyphs' outlines,
// not the pixels that show.
class LabelFit
{
public:
    // For a label of fixed size: one line inside `box`.  `ratio` is the
    // device pixels per pixel of the screen it shows on.
    static QFont forBox(const QFont &nominal, const QString &text, const QSize &box, qreal ratio);

    // For a label that keeps its width and grows downwards: every phrase of
    // the text (PhraseWrap) fits the width of a line.  (WrappingLabel grows
    // to the ink of its last line.)
    static QFont forWidth(const QFont &nominal, const QString &text, int width, qreal ratio);

    // The pixels, from the top-left corner of the text, that `text` drawn in
    // `font` inks; lines break at its line feeds.
    static QRect ink(const QFont &font, const QString &text, qreal ratio);
};

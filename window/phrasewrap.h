// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QFontMetricsF;

// Where the window's Japanese texts may break a line: after a run of spaces
// (ideographic ones included) and before an opening bracket that follows a
// word.  Nowhere else: Unicode's line breaking would allow a break between
// any two kana, and so split 要りま／せん, which no Japanese reader accepts.
// A phrase is the text from one break opportunity to the next.
class PhraseWrap
{
public:
    // The phrases of `text`, each with the spaces before it; joined, they
    // give `text` back.
    static QStringList phrases(const QString &text);

    // `text` filled greedily into lines no wider than `width`, broken only
    // between phrases; the spaces at a break are dropped.  A phrase wider than
    // `width` gets a line of its own and overflows it.
    static QStringList lines(const QString &text, const QFontMetricsF &metrics, qreal width);
};

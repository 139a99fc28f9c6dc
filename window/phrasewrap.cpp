// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "phrasewrap.h"

#include <QFontMetricsF>

namespace {

// QChar::isSpace() counts the ideographic space too, so full-width spaces at a break go as well.
QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString withoutLeadingSpaces(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

// Spaces stay at the end of the phrase they follow: "ab cd（ef）" gives "ab ", "cd" and "（ef）". An
// empty text gives no phrases.
QStringList PhraseWrap::phrases(const QString &text)
{
    QStringList phrases;
    qsizetype start = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar before = text.at(i - 1);
        const QChar here = text.at(i);
        const bool afterSpaces = before.isSpace() && !here.isSpace();
        const bool openingAfterWord =
            here.category() == QChar::Punctuation_Open && !before.isSpace();
        if (afterSpaces || openingAfterWord) {
            phrases << text.mid(start, i - start);
            start = i;
        }
    }
    if (start < text.size())
        phrases << text.mid(start);
    return phrases;
}

QStringList PhraseWrap::lines(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines;
    QString line;
    for (const QString &phrase : phrases(text)) {
        const QString longer = line + phrase;
        // The width is measured without the spaces at the end, so they alone cannot force a break.
        // If five letters fit, "ab cd ef" becomes "ab cd" and "ef". An empty line takes its phrase
        // whatever the width, or a long one would never be placed.
        if (line.isEmpty() || metrics.horizontalAdvance(withoutTrailingSpaces(longer)) <= width) {
            line = longer;
        } else {
            lines << withoutTrailingSpaces(line);
            line = withoutLeadingSpaces(phrase);
        }
    }
    // An empty text still gives one empty line, so callers can count on a first line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << withoutTrailingSpaces(line);
    return lines;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statusarea.h"

#include "phrasewrap.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

// Keeps the lines in the order they were added and derives everything else from them on demand.
// Adding or clearing changes the list first and then sends the accessibility events, so a listener
// that asks back already gets the new text. Painting stores no layout: each paint computes the
// rows again from the painter's font and the window's present width, so a resize or a font change
// needs no invalidation here.
StatusArea::StatusArea(QWidget *window, const QRect &band, qreal lineStep)
    : QObject(window), m_band(band), m_lineStep(lineStep)
{
    setObjectName(QStringLiteral("statusArea"));
}

QWidget *StatusArea::window() const
{
    // The constructor passes the window to QObject as the parent, which is what makes this static
    // cast valid; it must not be reparented to anything but a widget.
    return static_cast<QWidget *>(parent());
}

void StatusArea::clear()
{
    // Taken before the list is emptied, because the removal event has to carry the old text.
    const QString removed = text();
    m_lines.clear();
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, removed);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void StatusArea::addLine(const QPointF &position, const QString &lineText, const QString &name)
{
    const QString before = text();
    m_lines.append({position, lineText, name});
    // The line feed that text() puts between lines belongs to the insertion: after "ab", adding
    // "cd" announces a line feed and "cd" at offset 2.
    const QString inserted = before.isEmpty() ? lineText : u'\n' + lineText;
    QAccessibleTextInsertEvent event(this, int(before.size()), inserted);
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

QStringList StatusArea::texts() const
{
    QStringList texts;
    for (const Line &line : m_lines)
        texts << line.text;
    return texts;
}

QString StatusArea::text() const
{
    return texts().join(u'\n');
}

namespace {

// Characters that never begin a row: closing brackets and punctuation.
bool closesAPhrase(QChar c)
{
    return c.category() == QChar::Punctuation_Close ||
           QStringView(u"、。，．・：；？！ー）」』】,.:;?!").contains(c);
}

// `text` broken into rows no wider than `width`: between phrases where they
// fit, inside a phrase that is wider than a row on its own.
QStringList wrapped(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QStringList rows;
    for (QString row : PhraseWrap::lines(text, metrics, width)) {
        while (metrics.horizontalAdvance(row) > width && row.size() > 1) {
            // Each row takes at least one character, so the loop ends even when the width is less
            // than a glyph.
            qsizetype fits = 1;
            while (fits < row.size() && metrics.horizontalAdvance(row.left(fits + 1)) <= width)
                ++fits;
            // The whole row was too wide, so fits is below row.size() here and at(fits) is the
            // character that would begin the next row.
            while (fits > 1 && closesAPhrase(row.at(fits)))
                --fits;
            rows << row.left(fits);
            row = row.mid(fits);
        }
        rows << row;
    }
    return rows;
}

} // namespace

StatusArea::Layout StatusArea::layout(const QFontMetricsF &metrics, int windowWidth) const
{
    Layout layout;
    // The rows that fit in the band, wherever the lines begin.
    const auto rowsFrom = [&](qreal top) {
        return qMax(0, int((m_band.bottom() + 1 - metrics.height() - top) / m_lineStep) + 1);
    };
    qreal shift = 0; // how far the lines that follow a wrapped one move down
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        const QPointF position = line.position + QPointF(0, shift);
        const qreal room = windowWidth - position.x();
        QStringList rows{line.text};
        const qsizetype name = line.name.isEmpty() ? -1 : line.text.indexOf(line.name);
        if (metrics.horizontalAdvance(line.text) <= room) {
            // Whole, as it is.
        } else if (name >= 0) {
            const QString before = line.text.left(name);
            const QString after = line.text.mid(name + line.name.size());
            const qreal nameRoom = room - metrics.horizontalAdvance(before + after);
            rows = {before +
                    metrics.elidedText(line.name, Qt::ElideMiddle, qMax<qreal>(nameRoom, 0)) +
                    after};
        } else {
            rows = wrapped(line.text, metrics, room);
            // The rows of the lines after this one are not free.
            const int free = rowsFrom(position.y()) - int(m_lines.size() - 1 - i);
            if (rows.size() > qMax(free, 1)) {
                rows = rows.mid(0, qMax(free, 1));
                rows.last() = metrics.elidedText(rows.last() + u'…', Qt::ElideRight, room);
                layout.cut = true;
            }
        }
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QPointF at = position + QPointF(0, row * m_lineStep);
            // A row below the band would run into the buttons: what it has
            // is not shown here (the window shows it whole elsewhere).
            if (at.y() + metrics.height() > m_band.bottom() + 1) {
                layout.cut = true;
                continue;
            }
            layout.rows.append({at, rows[row]});
        }
        shift += (rows.size() - 1) * m_lineStep;
    }
    return layout;
}

void StatusArea::paint(QPainter &painter) const
{
    const QFontMetricsF metrics(painter.font());
    // drawText takes the baseline, while a row's position is its top.
    for (const Row &row : layout(metrics, window()->width()).rows)
        painter.drawText(row.position + QPointF(0, metrics.ascent()), row.text);
}

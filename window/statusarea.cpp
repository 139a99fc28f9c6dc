// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statusarea.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

StatusArea::StatusArea(QWidget *window, const QRect &band) : QObject(window), m_band(band)
{
    setObjectName(QStringLiteral("statusArea"));
}

QWidget *StatusArea::window() const
{
    return static_cast<QWidget *>(parent());
}

void StatusArea::clear()
{
    const QString removed = text();
    m_lines.clear();
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, removed);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void StatusArea::addLine(const QPointF &position, const QString &lineText, const QString &fileName)
{
    const QString before = text();
    m_lines.append({position, lineText, fileName});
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

QString StatusArea::shownText(qsizetype index, const QFontMetricsF &metrics, int windowWidth) const
{
    const Line &line = m_lines.at(index);
    // As wide a margin on the right as on the left.
    const qreal room = windowWidth - 2 * line.position.x();
    const qsizetype name = line.fileName.isEmpty() ? -1 : line.text.indexOf(line.fileName);
    if (name < 0 || metrics.horizontalAdvance(line.text) <= room)
        return line.text;
    const QString before = line.text.left(name);
    const QString after = line.text.mid(name + line.fileName.size());
    const qreal nameRoom = room - metrics.horizontalAdvance(before + after);
    return before + metrics.elidedText(line.fileName, Qt::ElideMiddle, qMax<qreal>(nameRoom, 0)) +
           after;
}

void StatusArea::paint(QPainter &painter) const
{
    const QFontMetricsF metrics(painter.font());
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        painter.drawText(m_lines[i].position + QPointF(0, metrics.ascent()),
                         shownText(i, metrics, window()->width()));
}

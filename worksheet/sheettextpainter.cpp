// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheettextpainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Draws text on a painter, and on a PDF engine turns it into glyph runs instead of calling
// drawText each time. Text of printable ASCII, × and ÷ takes its glyphs and advances from a table
// made once per size; between beginRun and endRun such glyphs gather in one pending run, which
// flush paints. Outside a run, other text is laid out once and its layout kept until
// forgetLayouts. Whatever neither way can handle goes to drawText.
constexpr char16_t times = u'×';
constexpr char16_t divided = u'÷';

// A text's glyphs as the device lays them out on one line.
QList<QGlyphRun> laidOut(const QString &text, const QFont &font, const QPaintDevice &device)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice *>(&device));
    layout.beginLayout();
    // A width far beyond any page keeps the text from wrapping, as only this one line is created.
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    return layout.glyphRuns();
}

// Qt's text engine places a text's first glyph at the point given, cut to a
// 64th of a pixel, and each next one by the advances in 64ths.
int fixed(double pixels)
{
    // The cast cuts towards zero: 10.99 pixels give 703, which is 10.984375 pixels.
    return int(pixels * 64);
}

} // namespace

// The engine is looked at once, here, so the painter must already be active: without an engine
// m_pdf stays false and each text goes through drawText.
SheetTextPainter::SheetTextPainter(QPainter &painter, const QPaintDevice &device)
    : m_painter(painter), m_device(device),
      m_pdf(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf)
{
}

// `points` only picks the cached table or layout; the glyphs come from the painter's current font,
// which must already be set to that size.
void SheetTextPainter::draw(QPointF at, double points, const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_pdf) {
        if (const std::optional<GlyphTable> &glyphs = table(points)) {
            // A glyph run has a single font, so the pending glyphs are painted before those of
            // another font join them.
            if (!m_glyphs.isEmpty() && m_pendingFont != glyphs->font)
                flush();
            if (glyphs->append(text, at, m_glyphs, m_positions)) {
                m_pendingFont = glyphs->font;
                if (!m_inRun)
                    flush();
                return;
            }
        }
        // What is pending goes out first, to keep the order of painting.
        flush();
        if (!m_inRun && drawLaidOut(at, points, text))
            return;
    }
    m_painter.drawText(at, text);
}

void SheetTextPainter::beginRun()
{
    m_inRun = true;
}

// Pending glyphs are painted with the pen and transform in force at the flush, so a run must end
// before either changes.
void SheetTextPainter::endRun()
{
    flush();
    m_inRun = false;
}

void SheetTextPainter::forgetLayouts()
{
    m_laidOut.clear();
}

// The table of one size, from one layout of all its characters; none where
// the device's layout gives them other than one glyph each of one font.
const std::optional<SheetTextPainter::GlyphTable> &SheetTextPainter::table(double points)
{
    auto found = m_tables.find(points);
    if (found != m_tables.end())
        return found->second;
    QString all;
    for (char16_t c = 32; c < 127; ++c)
        all += QChar(c);
    all += QChar(times);
    all += QChar(divided);
    // An advance is the distance to the next glyph, so ÷ needs a successor; the 0 itself gets no
    // entry.
    all += u'0'; // after the last, to end its advance
    const QList<QGlyphRun> runs = laidOut(all, m_painter.font(), m_device);
    std::optional<GlyphTable> glyphs;
    if (runs.size() == 1 && runs[0].glyphIndexes().size() == all.size()) {
        const QList<quint32> indexes = runs[0].glyphIndexes();
        const QList<QPointF> positions = runs[0].positions();
        const auto advance = [&](qsizetype i) {
            return int(std::lround((positions[i + 1].x() - positions[i].x()) * 64));
        };
        glyphs.emplace();
        glyphs->font = runs[0].rawFont();
        qsizetype i = 0;
        for (char16_t c = 32; c < 127; ++c, ++i) {
            glyphs->ascii[c] = indexes[i];
            glyphs->asciiAdvance[c] = advance(i);
        }
        for (std::size_t sign = 0; sign < glyphs->signs.size(); ++sign, ++i) {
            glyphs->signs[sign] = indexes[i];
            glyphs->signAdvance[sign] = advance(i);
        }
    }
    // An empty result is kept too, so a size that gives no table is not laid out again.
    return m_tables.emplace(points, std::move(glyphs)).first->second;
}

bool SheetTextPainter::GlyphTable::append(QStringView text, QPointF at, QList<quint32> &glyphs,
                                          QList<QPointF> &positions) const
{
    const qsizetype start = glyphs.size();
    int x = fixed(at.x());
    const double y = fixed(at.y()) / 64.0;
    for (QChar c : text) {
        const char16_t code = c.unicode();
        quint32 glyph;
        int advance;
        if (code >= 32 && code < 127) {
            glyph = ascii[code];
            advance = asciiAdvance[code];
        } else if (code == times || code == divided) {
            const std::size_t sign = code == times ? 0 : 1;
            glyph = signs[sign];
            advance = signAdvance[sign];
        } else {
            // Takes back only this text's glyphs; those pending from earlier texts stay.
            glyphs.resize(start);
            positions.resize(start);
            return false;
        }
        glyphs << glyph;
        positions << QPointF(x / 64.0, y);
        x += advance;
    }
    return true;
}

// Any other text of the head or foot, at the places its layout gives.
bool SheetTextPainter::drawLaidOut(QPointF at, double points, const QString &text)
{
    auto found = m_laidOut.find({points, text});
    if (found == m_laidOut.end())
        found =
            m_laidOut.emplace(std::pair{points, text}, laidOut(text, m_painter.font(), m_device))
                .first;
    const int x = fixed(at.x());
    const double y = fixed(at.y()) / 64.0;
    for (QGlyphRun run : found->second) {
        QList<QPointF> positions = run.positions();
        // The layout's own heights are dropped: each glyph sits on the baseline given.
        for (QPointF &position : positions)
            position = QPointF((x + std::lround(position.x() * 64)) / 64.0, y);
        run.setPositions(positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    return !found->second.isEmpty();
}

void SheetTextPainter::flush()
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_pendingFont);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
}

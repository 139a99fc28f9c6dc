// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <utility>

class QPainter;
class QPaintDevice;

// Draws a sheet's texts.  Into a PDF they go as runs of glyphs rather than
// through drawText(), which lays every text out again and makes a text
// object of each: a sheet's time goes with its glyphs and text objects.
//
// - The problems' characters (printable ASCII, × and ÷) come from a table of
//   their glyphs and advances, made once for each size: the face is neither
//   kerned nor shaped, so a text's glyphs are its characters' one after
//   another.
// - The head's and foot's other texts come from layouts kept for each text
//   and size, as they come again on every page.
// - The texts drawn between beginRun() and endRun() (a page's numbers, its
//   questions or its answers: one size and one colour) become one text
//   object.
//
// Every glyph lands where drawText() puts it, to the 64th of a device pixel
// of Qt's fixed-point places, and looks the same.  On any other device (a
// screen, the preview, a printer of Windows) drawText(), as a raster engine
// places a run of glyphs its own way.
class SheetTextPainter
{
public:
    SheetTextPainter(QPainter &painter, const QPaintDevice &device);

    // With the painter's font (of `points`) and pen, at `at` in device
    // pixels, the left end of the baseline.
    void draw(QPointF at, double points, const QString &text);

    void beginRun();
    void endRun();
    // Draws what a run holds so far, before the pen changes.
    void flush();

    // Lets go of the layouts kept, as the next drill's head and foot have
    // texts of their own: what is kept stays that of one drill, however
    // many a class set has.
    void forgetLayouts();

private:
    struct GlyphTable
    {
        QRawFont font;
        std::array<quint32, 128> ascii{};
        std::array<int, 128> asciiAdvance{}; // in 64ths of a device pixel
        std::array<quint32, 2> signs{};      // × and ÷
        std::array<int, 2> signAdvance{};

        bool append(QStringView text, QPointF at, QList<quint32> &glyphs,
                    QList<QPointF> &positions) const;
    };

    const std::optional<GlyphTable> &table(double points);
    bool drawLaidOut(QPointF at, double points, const QString &text);

    QPainter &m_painter;
    const QPaintDevice &m_device;
    const bool m_pdf;
    std::map<double, std::optional<GlyphTable>> m_tables;
    std::map<std::pair<double, QString>, QList<QGlyphRun>> m_laidOut;
    bool m_inRun = false;
    QRawFont m_pendingFont;
    QList<quint32> m_glyphs;    // not yet drawn
    QList<QPointF> m_positions; // of those glyphs
};

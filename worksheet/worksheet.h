// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pdfoutcome.h"
#include "pdfsize.h"
#include "sheetdrill.h"
#include "sheetoptions.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class ByteSink;
class QPagedPaintDevice;
class SheetGeometry;
class QPaintDevice;
class QPainter;
struct MeasuredSheet;

// The printed worksheet of one drill or of a class set: for each drill its
// sheet, on which the class writes, and its answer key, or either alone.
//
// Every page of a sheet opens with the drill's title, its file name and
// count (and its place in a set), the fields of a class, 組, 番, 名前, 日付
// and 得点 out of the count, and one line of instruction.  The problems
// follow numbered (1), (2), … down two columns, each as the drill writes
// it, "(+5)+(-2) =", with a box for the answer.  The key is the same pages
// with each answer written in its box, in a colour of its own that prints
// dark in black and white, the boxes tinted, and 解答 at the head of every
// page; or, as a choice, the answers alone in four columns.  The foot of
// every page carries the 照合番号 of the drill's content, the page's number
// within the sheet or the key, and the 再作成コード when the drill's seed is
// known.  SheetGeometry says where each thing goes.
//
// The sheet is set in one Japanese Gothic face (IPAGothic where installed),
// regular throughout: Qt's PDF engine embeds one font for a face, and a
// bold drawn with a face that has no bold style makes every glyph of it
// thicker on Windows.  It is laid out in points within whatever paint
// rectangle the device gives (its page less its margins), at the device's
// resolution, so a PDF, a printer and a preview get the same sheet.  The
// texts are measured once, when the worksheet is made; painting a page
// costs the same whatever the count; the same drills with other options
// (withOptions()) are not measured again.  Needs a QGuiApplication, for the
// fonts.
//
// The pages come in this order: every drill's sheet, then every drill's
// key, so that a class set prints as a pile of sheets and a pile of keys.
// Printed double-sided (SheetOptions::doubleSided), each sheet and each key
// begins on the front of a leaf, a blank page before it where needed.
class Worksheet
{
public:
    // Told before each page is painted (or each drill measured, counted in
    // its pages), with the pages done and the pages in all; false stops the
    // work there.
    using Progress = std::function<bool(int done, int pages)>;

    Worksheet(QList<SheetDrill> drills, const SheetOptions &options);
    // Drills handed over one at a time: each is asked for once to be
    // measured, and again when its pages are painted, and only what the
    // layout needs of it is kept (its widest texts, its names, its count,
    // its 照合番号 and code), so that a set of any size takes the memory of
    // one drill.
    Worksheet(SheetDrills drills, const SheetOptions &options);
    // The same, telling `progress` as the drills are measured; none when it
    // stopped the measuring.
    static std::optional<Worksheet> measure(QList<SheetDrill> drills, const SheetOptions &options,
                                            const Progress &progress);
    static std::optional<Worksheet> measure(SheetDrills drills, const SheetOptions &options,
                                            const Progress &progress);
    ~Worksheet();
    Worksheet(const Worksheet &);
    Worksheet &operator=(const Worksheet &);
    Worksheet(Worksheet &&) noexcept;
    Worksheet &operator=(Worksheet &&) noexcept;

    // The same drills, as measured already, with other options.
    Worksheet withOptions(const SheetOptions &options) const;
    int drillCount() const;
    // Drill `index` (from 0), asked for again from where the worksheet
    // gets its drills.
    SheetDrill drill(int index) const;
    // What was measured of drill `index`: its file name without its folder,
    // and the count of its problems.
    QString fileName(int index) const;
    QList<qsizetype> problemCounts() const;

    // The paper of the options, portrait, with 15 mm margins.
    static QPageLayout pageLayout(SheetOptions::Paper paper);
    QPageLayout pageLayout() const;
    const SheetOptions &options() const;

    // Why the sheet cannot be made whole, in Japanese: a character of its
    // texts (a drill's name, most likely) for which the face has no glyph,
    // or no Japanese face at all; the caller says what it did not make.
    // Empty when every character can be drawn.
    QString glyphProblem() const;

    // The paint rectangle of pageLayout(), in points.
    QSizeF paintSize() const;
    // The pages of the whole document, on a paint rectangle of that size
    // in points, or on pageLayout()'s.
    int pageCount(QSizeF paintSize) const;
    int pageCount() const;
    // Where the sheet of drill `drill` (from 0) puts everything, on a paint
    // rectangle of that size.
    SheetGeometry geometry(int drill, QSizeF paintSize) const;

    // Paints every page on `device` through `painter`, which must be active
    // on it and on its first page; the pages after the first are begun with
    // device.newPage().  False when the device refused a new page (a printer
    // job cancelled) or `progress` stopped it, with the pages up to there
    // painted.
    bool paint(QPainter &painter, QPagedPaintDevice &device, const Progress &progress = {}) const;

    // Whether page `page` (from 0) of pageLayout() is a blank back, left for
    // double-sided printing.
    bool isBlankPage(int page) const;

    // Paints page `page` (from 0) alone on a device whose whole surface is
    // the paint rectangle of pageLayout(), as a preview shows one page.
    void paintPage(QPainter &painter, QPaintDevice &device, int page) const;

    // The whole document as a PDF on pageLayout(), handed to `sink` as it
    // is painted, page by page, so that the memory it takes does not grow
    // with the pages.  A PDF that would be more than `largest` bytes stops
    // there (TooLarge): Qt's writer cannot make one valid over
    // PdfSize::largest.  Whatever the outcome, the sink has had bytes; only
    // a Written one is a whole PDF.
    PdfOutcome writePdf(ByteSink &sink, const Progress &progress = {},
                        qint64 largest = PdfSize::largest) const;

    // The whole document as the bytes of a PDF, for the tests and a small
    // sheet; empty when it could not be made or `progress` stopped it.
    QByteArray pdf(const Progress &progress = {}) const;

private:
    Worksheet(std::shared_ptr<const MeasuredSheet> measured, const SheetOptions &options);

    std::shared_ptr<const MeasuredSheet> m; // the drills and what was measured of them
    SheetOptions m_options;
};

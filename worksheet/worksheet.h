// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"

#include <QByteArray>
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// The printed worksheet of a drill: the problems with room to write the
// answers, then the answer key from a new page.
//
// Page 1 opens with the drill's title, the file name and the number of
// problems, and blanks for 日付 and 名前.  The problems follow in two
// columns, numbered (1), (2), … down each column, each as the drill writes
// it, "(+5)+(-2) =", with a box for the answer; later problem pages carry a
// short running head.  On A4 a page holds 50 problems or more, so that 100
// take two pages.  The key starts on a page of its own under the heading
// 解答: every answer under the same number, in four columns.  Every page is
// numbered at its foot.
//
// The sheet is laid out in points within whatever paint rectangle the device
// gives (its page size less its margins), at the device's resolution, so a
// PDF, a printer and a print preview get the same sheet from the same code.
// Its text is set in a Japanese Gothic face (IPAGothic where installed),
// which a PDF embeds.  Painting needs a QGuiApplication, for the fonts.
class Worksheet
{
public:
    // A4 portrait with 15 mm margins: the layout of pdf(), and the one a
    // printer dialog may start from.
    static QPageLayout defaultPageLayout();

    // Paints every page of the sheet on `device`, through `painter`, which
    // must be active on it and on its first page; the pages after the first
    // are begun with device.newPage().  False when the device refused a new
    // page (a printer job cancelled), with the sheet painted up to there.
    // For a print preview:
    //     connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter *printer) {
    //         QPainter painter(printer);
    //         Worksheet::paint(painter, *printer, drill);
    //     });
    static bool paint(QPainter &painter, QPagedPaintDevice &device, const DrillContent &drill);

    // The sheet as the bytes of a PDF on defaultPageLayout(), for a saver
    // to put on disk; empty when Qt could not paint it.
    static QByteArray pdf(const DrillContent &drill);
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sheetdrill.h"
#include "sheetoptions.h"

#include <QList>
#include <QStringList>

#include <functional>

class QWidget;
class WindowDialogs;
class Worksheet;

// What 印刷 does, between the dialogs: the drills are measured once, the
// teacher chooses the parts (問題, 解答 or both) and the layout beside a
// preview, then either a PDF, painted page by page into a SafeFile that
// takes its place only when whole, as a drill does, or the pages sent to a
// printer with the sheet's own layout, asked first when they are more than
// a hundred.  A PDF too large for one file is refused before it is begun.
// Every long job shows its progress and can be stopped, and lets the window
// repaint meanwhile.  What came of it is a few lines for the status area,
// each failure among them.  It knows the desktop only as WindowDialogs.
class PrintFlow
{
public:
    // What 印刷 prints: the drill made or opened last, or a class set, whose
    // drills are handed to the worksheet one at a time.
    struct Printable
    {
        SheetDrills drills;
        QStringList files; // the drill files, onto which no PDF may be saved
    };

    struct Outcome
    {
        QStringList lines; // none when nothing was done: the teacher closed a dialog
        bool failed = false;
    };

    static constexpr int pagesWithoutAsking = 100;

    // The bytes free on the disk of a folder; -1 when the system does not say.
    using FreeSpace = std::function<qint64(const QString &folder)>;

    // With the free space given (the system's: none).
    explicit PrintFlow(WindowDialogs &dialogs, FreeSpace freeSpace = {});

    Outcome run(QWidget *parent, const Printable &printable);

private:
    Outcome savePdf(QWidget *parent, const Worksheet &worksheet, const Printable &printable,
                    const QString &fileName) const;
    Outcome print(QWidget *parent, const Worksheet &worksheet, const Printable &printable) const;
    QString suggestedPdf(const Printable &printable, SheetOptions::Parts parts) const;

    WindowDialogs &m_dialogs;
    FreeSpace m_freeSpace;
    SheetOptions m_options; // the last choice, offered again while the window is open
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sheetoptions.h"

#include <QList>
#include <QPagedPaintDevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPageLayout;
class QWidget;
class Worksheet;

// What the window's menus ask of the desktop: the standard dialogs, the
// system's file manager, the worksheet's page of choices with its preview,
// the printer, and the progress of a long job.  The program uses
// NativeDialogs; the tests put a script of answers in its place, so that no
// test waits for a dialog.
class WindowDialogs
{
public:
    // What the teacher chose to do with a worksheet.
    struct PrintChoice
    {
        enum class Action { Print, SavePdf };
        Action action = Action::Print;
        SheetOptions options; // the parts, the paper, the problems a page, the key's form
    };

    // Where a worksheet is printed: the printer the teacher chose, set up
    // with the sheet's layout; or, when the print dialog was told to print
    // to a file, that file's name, which the window saves safely itself.
    struct PrintTarget
    {
        std::unique_ptr<QPagedPaintDevice> printer;
        QString pdfFile;
    };

    // A long job that the teacher sees and may stop.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        // False once the teacher has asked to stop.
        virtual bool advance(int done, int total) = 0;
    };

    virtual ~WindowDialogs() = default;

    // The folder that the following runs write into; empty when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &current) = 0;
    // A drill file to open; empty when cancelled.
    virtual QString chooseDrillFile(QWidget *parent, const QString &folder) = 0;
    // Opens the folder in the system's file manager; when it cannot, calls
    // `failed` with why not, in Japanese (empty when the system does not
    // say), maybe later, never after `parent` is gone.
    virtual void showFolder(QWidget *parent, const QString &folder,
                            std::function<void(const QString &why)> failed) = 0;
    virtual void showMessage(QWidget *parent, const QString &title, const QString &text) = 0;
    // What was refused, and why, whole.
    virtual void showRefusal(QWidget *parent, const QString &title, const QString &text) = 0;
    // Yes or no.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text) = 0;

    // The worksheet with its choices (which parts, the paper, the problems
    // a page, the key's form, the sides) and a preview of its pages,
    // starting from its options; none when closed.  The worksheet is
    // measured already: a choice shows it with other options at once.
    virtual std::optional<PrintChoice> choosePrint(QWidget *parent, const Worksheet &worksheet) = 0;
    // The file to save a worksheet's PDF as, starting from `suggested`;
    // empty when cancelled.
    virtual QString choosePdfFile(QWidget *parent, const QString &suggested) = 0;
    // The system's print dialog, starting from the sheet's layout; none when
    // cancelled.
    virtual std::optional<PrintTarget> choosePrinter(QWidget *parent,
                                                     const QPageLayout &layout) = 0;
    // The progress of painting many pages, shown only when it takes a while.
    virtual std::unique_ptr<Progress> showProgress(QWidget *parent, const QString &label) = 0;
    // The progress of a class set, counted in drills, shown the same way.
    virtual std::unique_ptr<Progress> showSetProgress(QWidget *parent, const QString &label) = 0;

    // Why a text typed into a dialog will not do, in Japanese, a line feed
    // between two lines; empty when it will.
    using Refusal = std::function<QString(const QString &typed)>;

    // How many drills a class set has, as typed; none when cancelled.  A
    // text that `refusal` refuses keeps the dialog open with the reason.
    virtual std::optional<QString> chooseVersions(QWidget *parent, const Refusal &refusal) = 0;
    // A 再作成コード as typed and the name of the drill to make from it,
    // which starts empty; none when cancelled.  A code that `refusal`
    // refuses keeps the dialog open with the code and the whole reason.
    virtual std::optional<std::pair<QString, QString>> chooseCode(QWidget *parent,
                                                                  const Refusal &refusal) = 0;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillmaker.h"
#include "printflow.h"

#include <QWidget>

#include <memory>
#include <optional>

class FileSystem;
class KindMenu;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class StatusArea;
class WindowDialogs;

// The program's one window: three boxes for the name, the number of problems
// and the difficulty, the Start, Clear and Quit buttons, and a status area
// drawn on the window's own surface.  Its drills come from the maker of the
// core (DrillMaker), which returns what it made and the lines to read: the
// window places the lines in its status area, beeps, and prints the sheet
// from the content it was handed.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    // With the dialogs that the menus open given, rather than the platform's.
    explicit Form1(std::unique_ptr<WindowDialogs> dialogs, QWidget *parent = nullptr);
    // And with the file calls that its drills are made with.
    Form1(std::unique_ptr<WindowDialogs> dialogs, FileSystem &fileSystem,
          QWidget *parent = nullptr);
    ~Form1() override;

    // What the status area shows now, line by line, each line whole (the
    // screen may shorten a long file name in it).
    QStringList statusTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearStatus();
    void beep();

    void MakeTkm_Click();
    void cmdClear_Click();
    void Cancel_Click();

    // A label keeps the size the layout gives it, or keeps its width and
    // grows downwards to fit its wrapped text.
    enum class LabelSize { Fixed, GrowsToFitText };
    QLabel *addLabel(const char *name, const QString &text, const QRect &twips, double points,
                     LabelSize size);
    QLineEdit *addTextBox(const char *name, const QRect &twips, QLabel *label);
    // A button of the row along the bottom, its left edge in twips.
    QPushButton *addButton(const char *name, const QString &text, int leftTwips);
    void placeOnScreen();
    // A rectangle of the client area, in twips, in pixels of the window.
    QRect clientRect(const QRect &twips) const;

    // A line of the window's own in the status area; `name` is a name that
    // it holds, which may be shortened on screen.
    void showLine(int xTwips, int yTwips, const QString &text, const QString &name);

    void addMenus();
    void showKind();
    void openDrill();
    void showFolder();
    void chooseFolder();
    void printWorksheet();
    void makeClassSet();
    void remakeFromCode();
    // Makes what the plan says, the line of its making on screen meanwhile,
    // and shows what came of it; a refused plan shows why.  The drills made
    // become what 印刷 prints.  `hints` are the lines that follow a drill
    // made, where the status area has room for them; `title` is that of
    // the box that shows a refusal or a failure whole when the status area
    // cannot (none: the status area alone).
    void make(const MakePlan &plan, const QString &title, const QStringList &hints);
    // The drills just made (their content, with the codes and places in a
    // set that their pages show) become what 印刷 prints.
    void keepForPrinting(const QList<MadeDrill> &made);
    // A class set, made with its progress and a way to stop it.
    MakeResult makeSet(const MakePlan &plan);
    // Lines in the status area, in place of the last; `name` is a name that
    // they hold, which may be shortened on screen.  When they do not fit,
    // a box with `title` shows them whole.
    void showLines(const QStringList &lines, const QString &name = {}, const QString &title = {});
    static QString usage();
    static QString about();

    std::unique_ptr<WindowDialogs> m_dialogs;
    PrintFlow m_printFlow{*m_dialogs};
    QMenuBar *m_menuBar = nullptr;
    int m_clientTop = 0; // pixels: the height of the menu bar above the client area
    QAction *m_print = nullptr;
    QAction *m_distinctPairs = nullptr;
    KindMenu *m_kindMenu = nullptr;
    QLabel *m_label2 = nullptr;
    PrintFlow::Printable m_printable; // what 印刷 prints

    StatusArea *m_statusArea = nullptr;

    QLineEdit *txtName = nullptr;
    QLineEdit *Number = nullptr;
    QLineEdit *Nanido = nullptr;
    QPushButton *MakeTkm = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *Cancel = nullptr;

    DrillMaker m_maker;
};

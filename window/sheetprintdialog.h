// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowdialogs.h"
#include "worksheet.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The page of 印刷: what to print (問題, 解答 or both), the problems a page,
// the paper, the key's form, the sides of the paper, the sheet's own title,
// the hint line and the key's signs, beside a preview of
// the worksheet as it will be.  The worksheet comes measured, and a choice
// only lays it out anew; the preview paints only the page it shows, so
// that it opens and follows a choice at once at any size; the buttons
// print, save a PDF, or close.
class SheetPrintDialog : public QDialog
{
    Q_OBJECT

public:
    // Starting from the worksheet's options.
    explicit SheetPrintDialog(const Worksheet &worksheet, QWidget *parent = nullptr);
    ~SheetPrintDialog() override;

    // What the teacher chose, once the dialog was accepted.
    WindowDialogs::PrintChoice choice() const;
    int pageCount() const;
    int shownPage() const { return m_page; } // from 0

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SheetOptions chosenOptions() const;
    void remake();
    void showPage(int page);
    void finish(WindowDialogs::PrintChoice::Action action);

    Worksheet m_worksheet;
    WindowDialogs::PrintChoice::Action m_action = WindowDialogs::PrintChoice::Action::Print;
    int m_page = 0;

    QButtonGroup *m_parts = nullptr;
    QComboBox *m_perPage = nullptr;
    QComboBox *m_paper = nullptr;
    QButtonGroup *m_keyForm = nullptr;
    QButtonGroup *m_sides = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_hint = nullptr;
    QCheckBox *m_signedAnswers = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

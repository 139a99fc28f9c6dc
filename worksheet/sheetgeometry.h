// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRectF>
#include <QSizeF>

// Where everything of one drill's worksheet goes: the head of a page, each
// problem's row, box and column, the compact key's answers and the foot.
// The painter draws from here and the tests check the PDF against it.
// Every length is in points (1/72 inch) from the top-left corner of the
// paint rectangle (the paper less its margins).
//
// Every page of the sheet and of a key like it has the same head, so that
// problem k sits on the same page and in the same place on the sheet and on
// the key.  A page holds at most perPage problems in two columns, numbered
// down each column; a drill that holds fewer than perPage takes only as many
// rows as it needs, and the rows are spread over the page, so that the boxes
// grow to fill it (20 problems: two columns of 10).  The last page balances
// its columns at the same pitch.
//
// Nothing here measures a text: the widths of the widest texts of the drill
// come in once, per point of font size, and everything else is arithmetic,
// so that a place costs the same at any count.
class SheetGeometry
{
public:
    // Of the face and of the drill, measured once: the widths of the widest
    // number "(123)", question "(+5)+(-2) =" and answer "-7" at 1 point, and
    // the height of the face's capitals at 1 point.
    struct Metrics
    {
        double number = 0;
        double question = 0;
        double answer = 0;
        double capHeight = 0.7;
    };

    // With `hint`, the head has one line more, under the instruction, and
    // the problems begin that much lower.
    SheetGeometry(QSizeF paintSize, int perPage, qsizetype problems, const Metrics &metrics,
                  bool hint = false);

    // The sheet, and the key like it: at least one page, for a drill with no
    // problems too, which says so on it.
    int pages() const { return m_pages; }
    qsizetype firstOn(int page) const { return qsizetype(page) * m_perPage; }
    qsizetype countOn(int page) const;
    int rowsPerPage() const { return m_rows; }

    // Where problem `index` (from 0) goes on the sheet, and its answer on
    // the key like it.
    struct Place
    {
        int page = 0; // from 0
        int column = 0;
        int row = 0;
        QRectF cell;            // the row within its column
        double baseline = 0;    // of the number, the question and the key's answer
        double numberRight = 0; // "(12)" ends here
        double questionRight = 0;
        QRectF box; // where the answer is written
    };
    Place place(qsizetype index) const;
    double numberPoints() const { return m_numberPoints; }
    double questionPoints() const { return m_questionPoints; }
    double answerPoints() const { return m_answerPoints; } // within the box, on the key

    // The compact key: answers alone, four columns to a page.
    int compactPages() const { return m_compactPages; }
    qsizetype compactFirstOn(int page) const { return qsizetype(page) * m_compactPerPage; }
    qsizetype compactCountOn(int page) const;
    struct CompactPlace
    {
        int page = 0;
        double baseline = 0;
        double numberRight = 0;
        double answerRight = 0;
    };
    CompactPlace compactPlace(qsizetype index) const;
    static constexpr double compactNumberPoints = 11;
    static constexpr double compactAnswerPoints = 13;
    double compactScale() const { return m_compactScale; } // of both sizes, to fit a column

    // The head, the same on every page.  Texts are given as the left end of
    // their baseline and the width they may take (a longer one is
    // shortened); boxes to write in as rectangles.
    struct Line
    {
        double x = 0;
        double baseline = 0;
        double width = 0;
        double points = 0;
    };
    Line title(bool onKey) const; // the drill's title; on the key after the badge
    QRectF keyBadge() const;      // 解答, on every page of the key
    Line nameLine() const;        // the file name, the count, the place in a set
    Line instruction() const;     // on the sheet; the key's note takes rows C to E
    Line hint() const;            // under the instruction, on the sheet and the key alike
    Line keyNote(int n) const;    // the key's two lines of explanation, n = 0, 1
    double headRule() const;      // the rule under the head
    double problemsTop() const;   // where the first row begins
    double problemsBottom() const;

    // The fields of a class: a label, and a box to write in.
    enum class Field { Class, Number, Name, Date, Score };
    Line fieldLabel(Field field) const;
    QRectF fieldBox(Field field) const;
    Line scoreTotal() const; // "／ 20" after the score's box

    // The foot: the page's number in the middle, the 照合番号 at the left,
    // the 再作成コード at the right.
    Line footLeft() const;
    Line footCentre() const;
    Line footRight() const;

    // clang-format off
    static constexpr double titlePoints       = 16;
    static constexpr double metaPoints        = 10;
    static constexpr double fieldPoints       = 11;
    static constexpr double instructionPoints = 10.5;
    static constexpr double hintPoints        = 10;
    static constexpr double hintRow           = 18;
    static constexpr double footPoints        = 8.5;
    static constexpr double columnGap         = 24;
    // clang-format on

private:
    QSizeF m_size;
    int m_perPage = 50;
    qsizetype m_problems = 0;
    Metrics m_metrics;
    double m_headExtra = 0; // the hint's row, when there is one
    int m_pages = 1;
    int m_rows = 1;
    double m_pitch = 0;
    double m_columnWidth = 0;
    double m_numberPoints = 0;
    double m_questionPoints = 0;
    double m_answerPoints = 0;
    double m_boxWidth = 0;
    double m_boxHeight = 0;
    double m_gapAfterNumber = 0;
    double m_gapAfterQuestion = 0;
    int m_compactRows = 1;
    qsizetype m_compactPerPage = 4;
    int m_compactPages = 1;
    double m_compactColumnWidth = 0;
    double m_compactScale = 1;
};

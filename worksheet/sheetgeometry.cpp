// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheetgeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
// The head, from the top of the paint rectangle (rows A to E).
constexpr double titleBaseline       = 16;  // A: the title
constexpr double nameBaseline        = 34;  // B: the file name and count
constexpr double classRowTop         = 42;  // C: 組, 番, 名前
constexpr double dateRowTop          = 72;  // D: 日付, 得点
constexpr double fieldBoxHeight      = 24;
constexpr double instructionBaseline = 116; // E
constexpr double ruleY               = 124;
constexpr double firstRowTop         = 130;
constexpr double footHeight          = 22;

constexpr double labelGap    = 5;   // from a field's label to its box
constexpr double fieldGap    = 12;  // from a field's box to the next label
constexpr double classBox    = 44;  // 組 and 番
constexpr double dateBox     = 110;
constexpr double scoreBox    = 60;

// A problem's row, at any size: the numbers scale with the question.
constexpr double numberToQuestion = 0.75; // the number's size, of the question's
constexpr double smallestBox      = 5;    // widths in question-sizes (em)
constexpr double widestBox        = 11;
constexpr double gapAfterNumber   = 0.5;
constexpr double gapAfterQuestion = 0.7;

constexpr int compactColumns      = 4;
constexpr double compactGap       = 30;
constexpr double compactPitch     = 20;
constexpr double compactAnswerGap = 8;
// clang-format on

// A field's label is set in a Japanese face, whose ideographs are each one
// em wide: its width is known without measuring.
double labelWidth(int ideographs)
{
    return ideographs * SheetGeometry::fieldPoints;
}

} // namespace

SheetGeometry::SheetGeometry(QSizeF paintSize, int perPage, qsizetype problems,
                             const Metrics &metrics, bool hint)
    : m_size(paintSize), m_perPage(std::max(perPage, 2)),
      m_problems(std::max<qsizetype>(0, problems)), m_metrics(metrics),
      m_headExtra(hint ? hintRow : 0)
{
    const double width = m_size.width();
    const double area = problemsBottom() - problemsTop();

    // Rows: as many as a full page needs, or as the whole drill needs.
    const qsizetype onAPage = std::clamp<qsizetype>(m_problems, 1, m_perPage);
    m_rows = int((onAPage + 1) / 2);
    m_pages = std::max(1, int((m_problems + m_perPage - 1) / m_perPage));
    m_pitch = area / m_rows;
    m_columnWidth = (width - columnGap) / 2;

    // The question as large as the row allows, at most 18 points, then
    // smaller where the widest row would not fit its column.
    m_questionPoints = std::clamp(m_pitch * 0.6, 12.0, 18.0);
    m_boxHeight = std::min(m_pitch * 0.74, 46.0);
    const auto rowWidth = [&](double points, double box) {
        return points * (m_metrics.number * numberToQuestion + gapAfterNumber + m_metrics.question +
                         gapAfterQuestion + box);
    };
    const double least = rowWidth(m_questionPoints, smallestBox);
    if (least > m_columnWidth)
        m_questionPoints *= m_columnWidth / least;
    // The pitch limits the text too, on a page of many rows on small paper.
    m_questionPoints = std::min(m_questionPoints, m_pitch * 0.75);
    m_numberPoints = m_questionPoints * numberToQuestion;
    m_gapAfterNumber = m_questionPoints * gapAfterNumber;
    m_gapAfterQuestion = m_questionPoints * gapAfterQuestion;
    m_boxWidth =
        std::min(m_columnWidth - rowWidth(m_questionPoints, 0), m_questionPoints * widestBox);
    m_boxHeight = std::max(m_boxHeight, std::min(m_questionPoints * 1.2, m_pitch * 0.9));
    // The key's answer in the box, with room either side.
    m_answerPoints = std::min(m_questionPoints, m_boxHeight * 0.7);
    if (m_metrics.answer > 0)
        m_answerPoints = std::min(m_answerPoints, (m_boxWidth - 8) / m_metrics.answer);

    m_compactRows = std::max(1, int(std::floor(area / compactPitch)));
    m_compactPerPage = qsizetype(compactColumns) * m_compactRows;
    m_compactPages = std::max(1, int((m_problems + m_compactPerPage - 1) / m_compactPerPage));
    m_compactColumnWidth = (width - compactGap * (compactColumns - 1)) / compactColumns;
    const double compactRow = m_metrics.number * compactNumberPoints + compactAnswerGap +
                              m_metrics.answer * compactAnswerPoints;
    m_compactScale = compactRow > m_compactColumnWidth ? m_compactColumnWidth / compactRow : 1;
}

qsizetype SheetGeometry::countOn(int page) const
{
    return std::clamp<qsizetype>(m_problems - firstOn(page), 0, m_perPage);
}

SheetGeometry::Place SheetGeometry::place(qsizetype index) const
{
    Place place;
    place.page = int(index / m_perPage);
    const qsizetype onPage = index % m_perPage;
    // The last page's columns are balanced: its rows are half of what it holds.
    const qsizetype rows = std::min<qsizetype>(m_rows, (countOn(place.page) + 1) / 2);
    place.column = int(onPage / rows);
    place.row = int(onPage % rows);
    const double left = place.column * (m_columnWidth + columnGap);
    const double top = problemsTop() + place.row * m_pitch;
    place.cell = QRectF(left, top, m_columnWidth, m_pitch);
    const double middle = top + m_pitch / 2;
    place.baseline = middle + m_metrics.capHeight * m_questionPoints / 2;
    place.numberRight = left + m_metrics.number * m_numberPoints;
    place.questionRight =
        place.numberRight + m_gapAfterNumber + m_metrics.question * m_questionPoints;
    place.box = QRectF(place.questionRight + m_gapAfterQuestion, middle - m_boxHeight / 2,
                       m_boxWidth, m_boxHeight);
    return place;
}

qsizetype SheetGeometry::compactCountOn(int page) const
{
    return std::clamp<qsizetype>(m_problems - compactFirstOn(page), 0, m_compactPerPage);
}

SheetGeometry::CompactPlace SheetGeometry::compactPlace(qsizetype index) const
{
    CompactPlace place;
    place.page = int(index / m_compactPerPage);
    const qsizetype onPage = index % m_compactPerPage;
    const qsizetype rows = std::min<qsizetype>(
        m_compactRows, (compactCountOn(place.page) + compactColumns - 1) / compactColumns);
    const int column = int(onPage / rows);
    const int row = int(onPage % rows);
    const double left = column * (m_compactColumnWidth + compactGap);
    const double middle = problemsTop() + row * compactPitch + compactPitch / 2;
    place.baseline = middle + m_metrics.capHeight * compactAnswerPoints * m_compactScale / 2;
    place.numberRight = left + m_metrics.number * compactNumberPoints * m_compactScale;
    place.answerRight = place.numberRight + compactAnswerGap * m_compactScale +
                        m_metrics.answer * compactAnswerPoints * m_compactScale;
    return place;
}

SheetGeometry::Line SheetGeometry::title(bool onKey) const
{
    const double left = onKey ? keyBadge().right() + 10 : 0;
    return {left, titleBaseline, m_size.width() - left, titlePoints};
}

QRectF SheetGeometry::keyBadge() const
{
    // Two ideographs of the title's size with room round them.
    return QRectF(0, titleBaseline - titlePoints * 0.95, titlePoints * 2 + 12, titlePoints * 1.3);
}

SheetGeometry::Line SheetGeometry::nameLine() const
{
    return {0, nameBaseline, m_size.width(), metaPoints};
}

SheetGeometry::Line SheetGeometry::instruction() const
{
    return {0, instructionBaseline, m_size.width(), instructionPoints};
}

SheetGeometry::Line SheetGeometry::keyNote(int n) const
{
    return {0, classRowTop + 17 + n * (dateRowTop - classRowTop), m_size.width(), fieldPoints};
}

SheetGeometry::Line SheetGeometry::hint() const
{
    return {0, instructionBaseline + hintRow, m_size.width(), hintPoints};
}

double SheetGeometry::headRule() const
{
    return ruleY + m_headExtra;
}

double SheetGeometry::problemsTop() const
{
    return firstRowTop + m_headExtra;
}

double SheetGeometry::problemsBottom() const
{
    return m_size.height() - footHeight;
}

SheetGeometry::Line SheetGeometry::fieldLabel(Field field) const
{
    const QRectF box = fieldBox(field);
    const int ideographs = 2 - int(field == Field::Class || field == Field::Number);
    const double width = labelWidth(ideographs);
    return {box.left() - labelGap - width, box.top() + 17, width, fieldPoints};
}

QRectF SheetGeometry::fieldBox(Field field) const
{
    // Each box follows its label: 組 [  ] 番 [  ] 名前 [          ], and
    // below them 日付 [        ] 得点 [    ] ／ 20.
    const double classLeft = labelWidth(1) + labelGap;
    const double numberLeft = classLeft + classBox + fieldGap + labelWidth(1) + labelGap;
    const double nameLeft = numberLeft + classBox + fieldGap + labelWidth(2) + labelGap;
    const double dateLeft = labelWidth(2) + labelGap;
    const double scoreLeft = dateLeft + dateBox + fieldGap + labelWidth(2) + labelGap;
    switch (field) {
    case Field::Class:
        return QRectF(classLeft, classRowTop, classBox, fieldBoxHeight);
    case Field::Number:
        return QRectF(numberLeft, classRowTop, classBox, fieldBoxHeight);
    case Field::Name:
        return QRectF(nameLeft, classRowTop, m_size.width() - nameLeft, fieldBoxHeight);
    case Field::Date:
        return QRectF(dateLeft, dateRowTop, dateBox, fieldBoxHeight);
    case Field::Score:
        return QRectF(scoreLeft, dateRowTop, scoreBox, fieldBoxHeight);
    }
    return {};
}

SheetGeometry::Line SheetGeometry::scoreTotal() const
{
    const QRectF box = fieldBox(Field::Score);
    return {box.right() + labelGap, box.top() + 17, m_size.width() - box.right() - labelGap,
            fieldPoints};
}

// The foot in three parts, of 2 : 1 : 2: the page's number is short, and
// the longest code takes about 170 points (of B5's 431).
SheetGeometry::Line SheetGeometry::footLeft() const
{
    return {0, m_size.height() - 4, m_size.width() * 0.4, footPoints};
}

SheetGeometry::Line SheetGeometry::footCentre() const
{
    return {m_size.width() * 0.4, m_size.height() - 4, m_size.width() * 0.2, footPoints};
}

SheetGeometry::Line SheetGeometry::footRight() const
{
    return {m_size.width() * 0.6, m_size.height() - 4, m_size.width() * 0.4, footPoints};
}

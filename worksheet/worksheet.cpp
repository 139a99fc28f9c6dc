// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Every length below is in points (1/72 inch), from the top-left corner of
// the paint rectangle.

// clang-format off
constexpr double titleSize    = 20;  // the title, and 解答 over the key
constexpr double fieldSize    = 11;  // 日付 and 名前, and the line over the problems
constexpr double metaSize     = 10;  // the file name and the count; the running head
constexpr double numberSize   = 11;  // (1), (2), …
constexpr double questionSize = 15;
constexpr double keySize      = 13;
constexpr double footSize     = 8.5;

constexpr int problemColumns = 2;
constexpr int keyColumns     = 4;
constexpr double columnGap   = 30;
constexpr double problemPitch = 25;  // from one problem's row to the next
constexpr double keyPitch     = 20;
constexpr double answerBoxHeight   = 21;
constexpr double answerBoxSmallest = 70;  // narrower, and the row is set smaller
constexpr double answerBoxWidest   = 110;

constexpr double firstHeadHeight = 104; // title, fields, rule, instruction
constexpr double laterHeadHeight = 34;  // the running head and its rule
constexpr double keyHeadHeight   = 84;  // 解答, the file name, rule
constexpr double footHeight      = 22;  // the page number and the space over it
// clang-format on

const QColor ink(0x1a, 0x1a, 0x1a);
const QColor quiet(0x5a, 0x5a, 0x5a);
const QColor ruleColor(0x8c, 0x8c, 0x8c);

// A face with Japanese glyphs whose half-width characters are all one width,
// so that the questions line up by their "=".  IPAGothic comes first: it is
// the one that Debian's fonts-ipafont-gothic installs and that embeds well.
QFont sheetFont(double points, bool bold = false)
{
    QFont font;
    font.setFamilies({u"IPAGothic"_s, u"IPAexGothic"_s, u"Noto Sans Mono CJK JP"_s,
                      u"Noto Sans CJK JP"_s, u"TakaoGothic"_s, u"VL Gothic"_s, u"MS Gothic"_s,
                      u"ＭＳ ゴシック"_s});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The title line of the drill program's screen without the spaces and
// stars that frame it there: "　＊＊＊　…ドリル　＊＊＊" prints as "…ドリル".
QString printedTitle(const QString &titleLine)
{
    auto frame = [](QChar c) { return c.isSpace() || c == u'＊' || c == u'*'; };
    qsizetype begin = 0;
    qsizetype end = titleLine.size();
    while (begin < end && frame(titleLine[begin]))
        ++begin;
    while (end > begin && frame(titleLine[end - 1]))
        --end;
    return titleLine.sliced(begin, end - begin);
}

QString numberLabel(qsizetype index)
{
    return u'(' + QString::number(index + 1) + u')';
}

enum class PageKind { FirstProblems, LaterProblems, Key };

struct Page
{
    PageKind kind;
    qsizetype first; // index of the first problem on the page
    qsizetype count;
    int rows; // rows in each column; the last page's columns are balanced
};

// Paints one sheet: pages planned first, so that each foot can say "2 / 3".
class SheetPainter
{
public:
    SheetPainter(QPainter &painter, QPagedPaintDevice &device, const DrillContent &drill)
        : m_painter(painter), m_device(device), m_drill(drill),
          m_xUnit(device.logicalDpiX() / 72.0), m_yUnit(device.logicalDpiY() / 72.0),
          m_width(device.width() / m_xUnit), m_height(device.height() / m_yUnit)
    {
        planPages();
        fitProblemRow();
    }

    bool paint()
    {
        for (qsizetype i = 0; i < m_pages.size(); ++i) {
            if (i > 0 && !m_device.newPage())
                return false;
            const Page &page = m_pages[i];
            switch (page.kind) {
            case PageKind::FirstProblems:
                paintFirstHead();
                paintProblems(page, firstHeadHeight);
                break;
            case PageKind::LaterProblems:
                paintLaterHead();
                paintProblems(page, laterHeadHeight);
                break;
            case PageKind::Key:
                paintKeyHead();
                paintKey(page);
                break;
            }
            paintFoot(int(i) + 1);
        }
        return true;
    }

private:
    int rowsBetween(double head, double pitch) const
    {
        return std::max(1, int(std::floor((m_height - head - footHeight) / pitch)));
    }

    void planPages()
    {
        const qsizetype problems = m_drill.problems.size();
        // A page of problems and a page of the key even for none: the sheet
        // still has its head, and the teacher sees that the key is empty.
        qsizetype first = 0;
        do {
            const bool firstPage = first == 0;
            const int rows =
                rowsBetween(firstPage ? firstHeadHeight : laterHeadHeight, problemPitch);
            const qsizetype count = std::min<qsizetype>(problemColumns * rows, problems - first);
            m_pages.push_back({firstPage ? PageKind::FirstProblems : PageKind::LaterProblems, first,
                               count, balancedRows(count, problemColumns, rows)});
            first += count;
        } while (first < problems);

        first = 0;
        const int keyRows = rowsBetween(keyHeadHeight, keyPitch);
        do {
            const qsizetype count = std::min<qsizetype>(keyColumns * keyRows, problems - first);
            m_pages.push_back(
                {PageKind::Key, first, count, balancedRows(count, keyColumns, keyRows)});
            first += count;
        } while (first < problems);
    }

    // A page that is not full gets columns of even length rather than one
    // full column and a short one.
    static int balancedRows(qsizetype count, int columns, int rows)
    {
        return int(std::min<qsizetype>(rows, (count + columns - 1) / columns));
    }

    double problemColumnWidth() const
    {
        return (m_width - columnGap * (problemColumns - 1)) / problemColumns;
    }

    // The widths of a problem row at full size, and the scale that fits the
    // widest row of this drill into a column.
    void fitProblemRow()
    {
        const QFont number = sheetFont(numberSize);
        const QFont question = sheetFont(questionSize);
        m_numberWidth = advance(number, numberLabel(m_drill.problems.size() - 1));
        m_questionWidth = 0;
        for (const DrillProblem &problem : m_drill.problems)
            m_questionWidth =
                std::max(m_questionWidth, advance(question, problem.question.trimmed()));
        const double fixed = m_numberWidth + 8 + m_questionWidth + 10;
        const double room = problemColumnWidth() - fixed;
        m_answerBoxWidth = std::clamp(room, answerBoxSmallest, answerBoxWidest);
        m_rowScale = std::min(1.0, problemColumnWidth() / (fixed + m_answerBoxWidth));
    }

    void paintFirstHead()
    {
        const QFont title = sheetFont(titleSize, true);
        const QFont meta = sheetFont(metaSize);
        const QFont field = sheetFont(fieldSize);
        text(title, ink, 0, 24, printedTitle(m_drill.title));
        text(meta, quiet, 0, 48, describedFile());

        // 日付 and 名前 at the right, each a label and a line to write on.
        const double fieldsLeft = m_width - 200;
        const double labelWidth = advance(field, u"名前"_s) + 8;
        for (const auto &[label, baseline] : {std::pair{u"日付"_s, 22.0}, {u"名前"_s, 50.0}}) {
            text(field, ink, fieldsLeft, baseline, label);
            line(fieldsLeft + labelWidth, baseline + 3, m_width, baseline + 3, 0.6, ink);
        }
        line(0, 66, m_width, 66, 1.2, ink);
        text(field, ink, 0, 88, u"次の計算をしましょう。答えは □ の中に書きます。"_s);
    }

    // The title and the file again, and 名前 once more: pages come apart.
    void paintLaterHead()
    {
        const QFont meta = sheetFont(metaSize);
        text(meta, quiet, 0, 12, printedTitle(m_drill.title) + u"　"_s + describedFile());
        const double fieldsLeft = m_width - 170;
        text(meta, ink, fieldsLeft, 12, u"名前"_s);
        line(fieldsLeft + advance(meta, u"名前"_s) + 6, 14, m_width, 14, 0.6, ink);
        line(0, 20, m_width, 20, 0.6, ruleColor);
    }

    void paintKeyHead()
    {
        const QFont title = sheetFont(titleSize, true);
        const QFont meta = sheetFont(metaSize);
        text(title, ink, 0, 24, u"解答"_s);
        text(meta, quiet, 0, 48, printedTitle(m_drill.title) + u"　"_s + describedFile());
        line(0, 66, m_width, 66, 1.2, ink);
    }

    void paintNoProblems(double top)
    {
        text(sheetFont(fieldSize), quiet, 0, top + problemPitch / 2,
             u"このドリルには問題がありません。"_s);
    }

    void paintProblems(const Page &page, double top)
    {
        if (page.count == 0)
            return paintNoProblems(top);
        const QFont number = sheetFont(numberSize * m_rowScale);
        const QFont question = sheetFont(questionSize * m_rowScale);
        const double numberWidth = m_numberWidth * m_rowScale;
        const double questionWidth = m_questionWidth * m_rowScale;
        const double boxWidth = m_answerBoxWidth * m_rowScale;
        const double boxHeight = answerBoxHeight * std::max(m_rowScale, 0.8);
        for (qsizetype i = 0; i < page.count; ++i) {
            const qsizetype index = page.first + i;
            const double left = double(i / page.rows) * (problemColumnWidth() + columnGap);
            const double middle = top + double(i % page.rows) * problemPitch + problemPitch / 2;
            textRight(number, quiet, left + numberWidth, baselineAt(question, middle),
                      numberLabel(index));
            const double questionRight = left + (numberWidth + 8 * m_rowScale) + questionWidth;
            textRight(question, ink, questionRight, baselineAt(question, middle),
                      m_drill.problems[index].question.trimmed());
            box(questionRight + 10 * m_rowScale, middle - boxHeight / 2, boxWidth, boxHeight);
        }
    }

    void paintKey(const Page &page)
    {
        if (page.count == 0)
            return paintNoProblems(keyHeadHeight);
        const QFont number = sheetFont(numberSize);
        const QFont answer = sheetFont(keySize);
        const double columnWidth = (m_width - columnGap * (keyColumns - 1)) / keyColumns;
        const double numberWidth = advance(number, numberLabel(m_drill.problems.size() - 1));
        double answerWidth = 0;
        for (const DrillProblem &problem : m_drill.problems)
            answerWidth = std::max(answerWidth, advance(answer, QString::number(problem.answer)));
        for (qsizetype i = 0; i < page.count; ++i) {
            const qsizetype index = page.first + i;
            const double left = double(i / page.rows) * (columnWidth + columnGap);
            const double middle = keyHeadHeight + double(i % page.rows) * keyPitch + keyPitch / 2;
            const double baseline = baselineAt(answer, middle);
            textRight(number, quiet, left + numberWidth, baseline, numberLabel(index));
            textRight(answer, ink, left + numberWidth + 8 + answerWidth, baseline,
                      QString::number(m_drill.problems[index].answer));
        }
    }

    void paintFoot(int page)
    {
        const QFont foot = sheetFont(footSize);
        const QString label = QString::number(page) + u" / "_s + QString::number(m_pages.size());
        text(foot, quiet, (m_width - advance(foot, label)) / 2, m_height - 4, label);
    }

    // "drill1.tkm　全 100 問", or the count alone when the drill has no name.
    QString describedFile() const
    {
        const QString count = u"全 "_s + QString::number(m_drill.problems.size()) + u" 問"_s;
        return m_drill.fileName.isEmpty() ? count : m_drill.fileName + u"　"_s + count;
    }

    // The baseline that centres the font's capitals and digits on `middle`.
    double baselineAt(const QFont &font, double middle) const
    {
        const QFontMetricsF metrics(font, &m_device);
        return middle + metrics.capHeight() / m_yUnit / 2;
    }

    double advance(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, &m_device).horizontalAdvance(text) / m_xUnit;
    }

    QPointF at(double x, double y) const { return {x * m_xUnit, y * m_yUnit}; }

    void text(const QFont &font, const QColor &color, double x, double baseline,
              const QString &text)
    {
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(at(x, baseline), text);
    }

    void textRight(const QFont &font, const QColor &color, double right, double baseline,
                   const QString &text)
    {
        this->text(font, color, right - advance(font, text), baseline, text);
    }

    void line(double x1, double y1, double x2, double y2, double weight, const QColor &color)
    {
        m_painter.setPen(QPen(color, weight * m_yUnit));
        m_painter.drawLine(at(x1, y1), at(x2, y2));
    }

    void box(double x, double y, double width, double height)
    {
        m_painter.setPen(QPen(quiet, 0.7 * m_yUnit));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(at(x, y), at(x + width, y + height)));
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    const DrillContent &m_drill;
    const double m_xUnit; // device pixels per point
    const double m_yUnit;
    const double m_width; // of the paint rectangle
    const double m_height;
    QList<Page> m_pages;
    double m_numberWidth = 0;
    double m_questionWidth = 0;
    double m_answerBoxWidth = 0;
    double m_rowScale = 1;
};

} // namespace

QPageLayout Worksheet::defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

bool Worksheet::paint(QPainter &painter, QPagedPaintDevice &device, const DrillContent &drill)
{
    return SheetPainter(painter, device, drill).paint();
}

QByteArray Worksheet::pdf(const DrillContent &drill)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(defaultPageLayout());
        writer.setTitle(printedTitle(drill.title) + u"　"_s + drill.fileName);
        writer.setCreator(u"tkmMaker"_s);
        QPainter painter;
        if (!painter.begin(&writer) || !paint(painter, writer, drill))
            return {};
        painter.end();
    }
    return buffer.data();
}

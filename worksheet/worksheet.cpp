// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet.h"

#include "bytesink.h"
#include "contentfingerprint.h"
#include "practicecode.h"
#include "sheetgeometry.h"
#include "sheethint.h"
#include "sheettextpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QIODevice>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>
#include <memory>
#include <new>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
// Every text of a sheet besides those of its drill.
const QString keyHeading    = u"解答"_s;
const QString classLabel    = u"組"_s;
const QString numberLabel   = u"番"_s;
const QString nameLabel     = u"名前"_s;
const QString dateLabel     = u"日付"_s;
const QString scoreLabel    = u"得点"_s;
const QString outOf         = u"／ "_s;
const QString instruction   = u"次の計算をしましょう。答えは □ の中に書きます。"_s;
const QString keyNote       = u"このページは解答です。"_s;
const QString keyPlaces     = u"答えの位置は、問題用紙の同じページの問題と同じです。"_s;
const QString keyCompact    = u"答えを番号の順にまとめてあります。"_s;
const QString noProblems    = u"このドリルには問題がありません。"_s;
const QString fingerprintLabel = u"照合番号 "_s;
const QString codeLabel     = u"再作成コード "_s;
const QString ellipsis      = u"…"_s;
const QString drillTexts    = u"全 問　種類のうち番 ()+-×÷= 0123456789"_s;
// clang-format on

const QColor ink(0x1a, 0x1a, 0x1a);
const QColor quiet(0x5a, 0x5a, 0x5a);
const QColor ruleColor(0x8c, 0x8c, 0x8c);
// The key's answers: a red that still prints dark in black and white (a
// grey of about 22 %), in boxes tinted light (a grey of about 92 %).
const QColor answerInk(0xb0, 0x00, 0x20);
const QColor answerTint(0xfb, 0xe4, 0xe8);

// A Japanese face whose half-width characters are all one width, so that
// the questions line up by their "=".  IPAGothic comes first: Debian's
// fonts-ipafont-gothic installs it, and the package depends on it.  Regular
// only, and neither kerned nor hinted, so that a text is as wide on every
// device as the sum of its characters' advances; and not shaped, which
// those texts do not need: a sheet's time goes with the glyphs it draws, and
// shaping each question cost about a fifth of it.
QFont sheetFont(double points)
{
    QFont font;
    font.setFamilies({u"IPAGothic"_s, u"IPAexGothic"_s, u"Noto Sans Mono CJK JP"_s,
                      u"Noto Sans CJK JP"_s, u"TakaoGothic"_s, u"VL Gothic"_s, u"MS Gothic"_s,
                      u"ＭＳ ゴシック"_s});
    font.setPointSizeF(points);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The title line of the drill program's screen without the spaces and
// stars that frame it there: "　＊＊＊　…ドリル　＊＊＊" prints as "…ドリル".
QString printedTitle(const QString &titleLine)
{
    // isSpace() also takes in the full-width space U+3000; the star comes full-width and as ASCII.
    auto frame = [](QChar c) { return c.isSpace() || c == u'＊' || c == u'*'; };
    qsizetype begin = 0;
    qsizetype end = titleLine.size();
    while (begin < end && frame(titleLine[begin]))
        ++begin;
    // Bounded by begin, so a title made of nothing but spaces and stars ends with begin == end and
    // gives an empty string.
    while (end > begin && frame(titleLine[end - 1]))
        --end;
    return titleLine.sliced(begin, end - begin);
}

// The teacher's own title, or the drill's.
QString sheetTitle(const SheetOptions &options, const QString &drillTitle)
{
    return options.title.isEmpty() ? printedTitle(drillTitle) : options.title;
}

// Turns an index from 0 into the label counted from 1: index 11 gives "(12)". The constructor
// passes the problem count less one, so a drill with no problems is measured with "(0)".
QString problemNumber(qsizetype index)
{
    return u'(' + QString::number(index + 1) + u')';
}

// What the layout keeps of a drill, once it is measured: all but its
// problems, which are asked for again when its pages are painted.
struct MeasuredDrill
{
    QString title;    // as the file has it
    QString fileName; // without its folder
    qsizetype problems = 0;
    int version = 0;
    int versions = 0;
    SheetGeometry::Metrics metrics;
    QString fingerprint;
    QString code; // empty where the seed is not known
    DrillKind kind = DrillKind::Addition;
    double signedAnswer = 0; // the widest answer with its sign
};

// "　全 100 問", and "　40 種類のうち 7 番" in a set: what follows the file name.
QString countAndVersion(const MeasuredDrill &drill)
{
    QString text = u"　全 "_s + QString::number(drill.problems) + u" 問"_s;
    if (drill.versions > 0)
        text += u"　"_s + QString::number(drill.versions) + u" 種類のうち "_s +
                QString::number(drill.version) + u" 番"_s;
    return text;
}

// The advances of the face at one point, measured once: the half-width
// characters one by one (the questions and the answers are made of them),
// everything else as one em, which every Japanese face gives its ideographs.
struct FaceMetrics
{
    // Widths in em. Control characters stay at 0, as measureFace() fills in 32 to 126 alone.
    std::array<double, 128> ascii{};
    double capHeight = 0.7;

    // The result is the width at 1 point; callers multiply it by the font size. If the half-width
    // advance is 0.5, "(12)" gives 2.0, which is 20 points wide at a size of 10.
    double width(QStringView text) const
    {
        double width = 0;
        for (QChar c : text)
            width += c.unicode() < 128 ? ascii[c.unicode()] : 1.0;
        return width;
    }
};

// Measured at a size of 1000 pixels, free of any device's resolution.
constexpr double measureSize = 1000;

// The pixel size replaces the point size, so the 10 handed to sheetFont() has no effect on what is
// measured.
QFont measuringFont()
{
    QFont font = sheetFont(10);
    font.setPixelSize(int(measureSize));
    return font;
}

FaceMetrics measureFace()
{
    FaceMetrics face;
    const QFontMetricsF metrics(measuringFont());
    // Each advance from one layout of them all, where a font metrics' looks
    // the face up again for every character; the same advances, as the face
    // is neither kerned nor shaped.
    QString all;
    for (char16_t c = 32; c < 127; ++c)
        all += QChar(c);
    all += u'0'; // after the last, to end its advance
    QTextLayout layout(all, measuringFont());
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() == 1 && runs[0].positions().size() == all.size()) {
        const QList<QPointF> at = runs[0].positions();
        for (qsizetype i = 0; i + 1 < all.size(); ++i)
            face.ascii[all[i].unicode()] = (at[i + 1].x() - at[i].x()) / measureSize;
    } else {
        for (char16_t c = 32; c < 127; ++c)
            face.ascii[c] = metrics.horizontalAdvance(QChar(c)) / measureSize;
    }
    face.capHeight = metrics.capHeight() / measureSize;
    return face;
}

enum class PageKind { Sheet, Key, CompactKey };

// One entry of MeasuredSheet::plan(). It is filled by position there, so the order of the fields
// matters.
struct PlannedPage
{
    int drill;
    PageKind kind;
    int page;  // within its sheet or key, from 0
    int pages; // of that sheet or key
};

} // namespace

struct MeasuredSheet
{
    std::function<SheetDrill(int)> drillAt;
    FaceMetrics face;
    QList<MeasuredDrill> drills;

    SheetGeometry geometry(int drill, QSizeF size, const SheetOptions &options) const
    {
        SheetGeometry::Metrics of = drills[drill].metrics;
        if (options.signedAnswers)
            of.answer = drills[drill].signedAnswer;
        return SheetGeometry(size, options.perPage, drills[drill].problems, of, options.hint);
    }

    // The drill whose pages are painted, asked for once as its pages come,
    // and kept for the next page (a preview paints one page at a time): one
    // drill's problems are held at a time.
    const SheetDrill &drill(int index) const
    {
        if (index != m_currentIndex) {
            m_current = {}; // before the next is made
            m_current = drillAt(index);
            m_currentIndex = index;
        }
        return m_current;
    }

private:
    mutable SheetDrill m_current;
    mutable int m_currentIndex = -1;
};

namespace {

// Where each page of the document comes from: every drill's sheet, then
// every drill's key, each part after a blank page where double-sided
// printing needs one.  Made of the parts alone, so that finding a page
// costs the same in a set of any size.
class PagePlan
{
public:
    PagePlan(const MeasuredSheet &measured, const SheetOptions &options, QSizeF size)
    {
        const auto add = [&](int drill, PageKind kind, int count) {
            if (options.doubleSided && m_pages % 2 == 1)
                ++m_pages; // the back of the page before stays blank
            m_parts.append({drill, kind, m_pages, count});
            m_pages += count;
        };
        QList<SheetGeometry> geometries;
        for (int drill = 0; drill < measured.drills.size(); ++drill)
            geometries << measured.geometry(drill, size, options);
        if (options.hasProblems())
            for (int drill = 0; drill < measured.drills.size(); ++drill)
                add(drill, PageKind::Sheet, geometries[drill].pages());
        if (options.hasAnswers())
            for (int drill = 0; drill < measured.drills.size(); ++drill) {
                if (options.keyForm == SheetOptions::KeyForm::Compact)
                    add(drill, PageKind::CompactKey, geometries[drill].compactPages());
                else
                    add(drill, PageKind::Key, geometries[drill].pages());
            }
    }

    int pages() const { return m_pages; }

    // Page `page` (from 0) of the document; none for a blank page.
    std::optional<PlannedPage> at(int page) const
    {
        const auto after =
            std::upper_bound(m_parts.cbegin(), m_parts.cend(), page,
                             [](int page, const Part &part) { return page < part.first; });
        if (after == m_parts.cbegin())
            return std::nullopt;
        const Part &part = *(after - 1);
        if (page >= part.first + part.pages)
            return std::nullopt;
        return PlannedPage{part.drill, part.kind, page - part.first, part.pages};
    }

private:
    struct Part
    {
        int drill;
        PageKind kind;
        int first; // of the document, from 0
        int pages;
    };
    QList<Part> m_parts;
    int m_pages = 0;
};

// Paints the pages of one device: each text from its place in the geometry,
// at the device's resolution.
class SheetPainter
{
public:
    SheetPainter(const MeasuredSheet &measured, const SheetOptions &options, QPainter &painter,
                 const QPaintDevice &device)
        : m(measured), m_options(options), m_painter(painter), m_xUnit(device.logicalDpiX() / 72.0),
          m_yUnit(device.logicalDpiY() / 72.0),
          m_size(device.width() / m_xUnit, device.height() / m_yUnit), m_texts(painter, device)
    {
    }

    QSizeF size() const { return m_size; }

    void paint(const PlannedPage &page)
    {
        if (page.drill != m_drill) {
            m_texts.forgetLayouts();
            m_drill = page.drill;
        }
        const SheetDrill &drill = m.drill(page.drill);
        const SheetGeometry geometry = m.geometry(page.drill, m_size, m_options);
        const bool key = page.kind != PageKind::Sheet;
        paintHead(geometry, page, m.drills[page.drill], key);
        switch (page.kind) {
        case PageKind::Sheet:
        case PageKind::Key:
            paintProblems(geometry, page.page, drill, key);
            break;
        case PageKind::CompactKey:
            paintCompactKey(geometry, page.page, drill);
            break;
        }
        paintFoot(geometry, page);
        if (page.kind == PageKind::Sheet)
            paintPracticeCode(geometry, page);
    }

private:
    void paintHead(const SheetGeometry &geometry, const PlannedPage &page,
                   const MeasuredDrill &drill, bool key)
    {
        if (key) {
            const QRectF badge = geometry.keyBadge();
            m_painter.fillRect(rect(badge), answerInk);
            const SheetGeometry::Line title = geometry.title(true);
            text(Qt::white, badge.left() + 6, title.baseline, title.points, keyHeading);
        }
        const SheetGeometry::Line title = geometry.title(key);
        fittedText(ink, title, sheetTitle(m_options, drill.title));
        const SheetGeometry::Line name = geometry.nameLine();
        text(quiet, name.x, name.baseline, name.points, describedFile(page.drill, name));

        if (key) {
            const SheetGeometry::Line first = geometry.keyNote(0);
            text(answerInk, first.x, first.baseline, first.points, keyNote);
            const SheetGeometry::Line second = geometry.keyNote(1);
            text(answerInk, second.x, second.baseline, second.points,
                 page.kind == PageKind::Key ? keyPlaces : keyCompact);
        } else {
            using Field = SheetGeometry::Field;
            // 日付 and 得点 once, on the first page; 組, 番 and 名前 on every
            // page, as the pages of a sheet come apart.
            QList<std::pair<Field, QString>> fields = {
                {Field::Class, classLabel}, {Field::Number, numberLabel}, {Field::Name, nameLabel}};
            if (page.page == 0)
                fields << std::pair{Field::Date, dateLabel} << std::pair{Field::Score, scoreLabel};
            QList<QRectF> boxes;
            for (const auto &[field, label] : fields) {
                const SheetGeometry::Line line = geometry.fieldLabel(field);
                text(ink, line.x, line.baseline, line.points, label);
                boxes << rect(geometry.fieldBox(field));
            }
            if (page.page == 0) {
                const SheetGeometry::Line total = geometry.scoreTotal();
                text(ink, total.x, total.baseline, total.points,
                     outOf + QString::number(drill.problems));
            }
            setPen(QPen(ink, 0.7 * m_yUnit));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRects(boxes.constData(), int(boxes.size()));
            const SheetGeometry::Line line = geometry.instruction();
            text(ink, line.x, line.baseline, line.points, instruction);
        }
        if (m_options.hint) {
            auto found = m_hints.find(drill.kind);
            if (found == m_hints.end())
                found = m_hints.emplace(drill.kind, SheetHint::of(drill.kind)).first;
            fittedText(quiet, geometry.hint(), found->second);
        }
        const double rule = geometry.headRule();
        this->line(0, rule, m_size.width(), rule, 1.2, ink);
    }

    void paintProblems(const SheetGeometry &geometry, int page, const SheetDrill &drill, bool key)
    {
        const qsizetype first = geometry.firstOn(page);
        const qsizetype count = geometry.countOn(page);
        if (count == 0) {
            text(quiet, 0, geometry.problemsTop() + 20, SheetGeometry::fieldPoints, noProblems);
            return;
        }
        QList<SheetGeometry::Place> places;
        places.reserve(count);
        for (qsizetype i = first; i < first + count; ++i)
            places << geometry.place(i);

        // One font and one colour after another, rather than changing them
        // for every problem: the numbers, then the questions, each a run.
        const double numberPoints = geometry.numberPoints();
        m_texts.beginRun();
        for (qsizetype i = 0; i < count; ++i) {
            const QString label = problemNumber(first + i);
            text(quiet, places[i].numberRight - m.face.width(label) * numberPoints,
                 places[i].baseline, numberPoints, label);
        }
        m_texts.endRun();
        const double questionPoints = geometry.questionPoints();
        m_texts.beginRun();
        for (qsizetype i = 0; i < count; ++i) {
            const QString question = drill.content.problems[first + i].question.trimmed();
            text(ink, places[i].questionRight - m.face.width(question) * questionPoints,
                 places[i].baseline, questionPoints, question);
        }
        m_texts.endRun();
        QList<QRectF> boxes;
        boxes.reserve(count);
        for (const SheetGeometry::Place &place : places)
            boxes << rect(place.box);
        setPen(QPen(key ? answerInk : quiet, 0.7 * m_yUnit));
        m_painter.setBrush(key ? QBrush(answerTint) : QBrush(Qt::NoBrush));
        m_painter.drawRects(boxes.constData(), int(boxes.size()));
        if (!key)
            return;
        const double answerPoints = geometry.answerPoints();
        m_texts.beginRun();
        for (qsizetype i = 0; i < count; ++i) {
            const QString answer = answerText(drill.content.problems[first + i].answer);
            const QRectF &box = places[i].box;
            text(answerInk, box.center().x() - m.face.width(answer) * answerPoints / 2,
                 box.center().y() + m.face.capHeight * answerPoints / 2, answerPoints, answer);
        }
        m_texts.endRun();
    }

    void paintCompactKey(const SheetGeometry &geometry, int page, const SheetDrill &drill)
    {
        const qsizetype first = geometry.compactFirstOn(page);
        const qsizetype count = geometry.compactCountOn(page);
        if (count == 0) {
            text(quiet, 0, geometry.problemsTop() + 20, SheetGeometry::fieldPoints, noProblems);
            return;
        }
        const double numberPoints = SheetGeometry::compactNumberPoints * geometry.compactScale();
        const double answerPoints = SheetGeometry::compactAnswerPoints * geometry.compactScale();
        QList<SheetGeometry::CompactPlace> places;
        places.reserve(count);
        for (qsizetype i = first; i < first + count; ++i)
            places << geometry.compactPlace(i);
        m_texts.beginRun();
        for (qsizetype i = 0; i < count; ++i) {
            const QString label = problemNumber(first + i);
            text(quiet, places[i].numberRight - m.face.width(label) * numberPoints,
                 places[i].baseline, numberPoints, label);
        }
        m_texts.endRun();
        m_texts.beginRun();
        for (qsizetype i = 0; i < count; ++i) {
            const QString answer = answerText(drill.content.problems[first + i].answer);
            text(answerInk, places[i].answerRight - m.face.width(answer) * answerPoints,
                 places[i].baseline, answerPoints, answer);
        }
        m_texts.endRun();
    }

    void paintFoot(const SheetGeometry &geometry, const PlannedPage &page)
    {
        const QString number = (page.kind == PageKind::Sheet ? QString() : keyHeading + u' ') +
                               QString::number(page.page + 1) + u" / "_s +
                               QString::number(page.pages);
        footText(geometry.footLeft(), Qt::AlignLeft,
                 fingerprintLabel + m.drills[page.drill].fingerprint);
        footText(geometry.footCentre(), Qt::AlignHCenter, number);
        if (const QString &code = m.drills[page.drill].code; !code.isEmpty())
            footText(geometry.footRight(), Qt::AlignRight, codeLabel + code);
    }

    // The QR code of the drill's practice page, where its address is set and
    // the drill has a code: at the right end of the row of 日付 and 得点, from
    // below the box of 名前 to above the rule, white around it on every side.
    void paintPracticeCode(const SheetGeometry &geometry, const PlannedPage &page)
    {
        const QString &drillCode = m.drills[page.drill].code;
        if (m_options.practiceUrl.isEmpty() || drillCode.isEmpty())
            return;
        const auto code = PracticeCode::of(PracticeCode::address(m_options.practiceUrl, drillCode));
        if (!code)
            return;
        constexpr double top = 70, side = 50; // points
        const double module = side / code->size;
        const SheetGeometry::Line right = geometry.footRight();
        const double left = right.x + right.width - side;
        QList<QRectF> modules;
        for (int row = 0; row < code->size; ++row)
            for (int column = 0; column < code->size; ++column)
                if (code->dark[std::size_t(row * code->size + column)])
                    modules << rect(
                        QRectF(left + column * module, top + row * module, module, module));
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ink);
        m_painter.drawRects(modules.constData(), int(modules.size()));
    }

    QString answerText(qint64 answer) const
    {
        return m_options.signedAnswers && answer > 0 ? u'+' + QString::number(answer)
                                                     : QString::number(answer);
    }

    // A text of the head at the left of its line, smaller where it would
    // not fit: the title and the hint, measured whole (× and ÷ are not of
    // the half-width advances) and once for each.
    void fittedText(const QColor &color, const SheetGeometry::Line &line, const QString &text)
    {
        auto found = m_widths.find(text);
        if (found == m_widths.end())
            found = m_widths
                        .emplace(text, QFontMetricsF(measuringFont()).horizontalAdvance(text) /
                                           measureSize)
                        .first;
        // Shrunk in whole points, which a screen of 72 or 96 dots an inch
        // sets at their size rather than at the next larger pixel; never
        // below one point, which a font must have.
        const double natural = found->second * line.points;
        const double points = natural > line.width
                                  ? std::max(1.0, std::floor(line.points * line.width / natural))
                                  : line.points;
        this->text(color, line.x, line.baseline, points, text);
    }

    // A text of the foot within its part of the foot: smaller where it would
    // not fit, never shortened, as a code must be read whole.
    void footText(const SheetGeometry::Line &line, Qt::Alignment alignment, const QString &text)
    {
        // Width grows in step with the size, so scaling by line.width / natural makes the text fit
        // exactly. A text 200 points wide in a part of 100 goes from 8.5 to 4.25 points.
        const double natural = m.face.width(text) * line.points;
        const double points =
            natural > line.width ? line.points * line.width / natural : line.points;
        const double width = m.face.width(text) * points;
        // Uses the width after any shrinking. A text of 40 points centred in a part of 100 starts
        // 30 points in; a shrunk one fills its part and starts at line.x under each alignment.
        const double x = alignment == Qt::AlignLeft      ? line.x
                         : alignment == Qt::AlignHCenter ? line.x + (line.width - width) / 2
                                                         : line.x + line.width - width;
        this->text(quiet, x, line.baseline, points, text);
    }

    // The file name, shortened in its middle where it would not fit, then
    // its count: measured once for each drill and width.
    const QString &describedFile(int drill, const SheetGeometry::Line &line)
    {
        auto found = m_described.find(drill);
        if (found != m_described.end())
            return found->second;
        const QString rest = countAndVersion(m.drills[drill]);
        const QFontMetricsF metrics(measuringFont());
        const double scale = measureSize / line.points; // measured pixels per point
        const double room = line.width * scale - metrics.horizontalAdvance(rest);
        const QString name = metrics.elidedText(m.drills[drill].fileName, Qt::ElideMiddle, room);
        return m_described.emplace(drill, name + rest).first->second;
    }

    // Looked up by the exact value of the size, which works because the same geometry yields the
    // same number each time.
    const QFont &font(double points)
    {
        auto found = m_fonts.find(points);
        if (found == m_fonts.end())
            found = m_fonts.emplace(points, sheetFont(points)).first;
        return found->second;
    }

    // Sets the font and the pen only when they change: the painter resolves
    // a font for the device anew on every setFont(), which costs more than
    // drawing a question.
    void text(const QColor &color, double x, double baseline, double points, const QString &text)
    {
        if (points != m_points) {
            m_texts.flush();
            m_painter.setFont(font(points));
            m_points = points;
        }
        if (color != m_color || !m_textPen) {
            m_texts.flush();
            m_painter.setPen(color);
            m_color = color;
            m_textPen = true;
        }
        m_texts.draw(QPointF(x * m_xUnit, baseline * m_yUnit), points, text);
    }

    void setPen(const QPen &pen)
    {
        m_texts.flush();
        m_painter.setPen(pen);
        m_textPen = false;
    }

    // Ends and weight are in points; the weight is scaled by the vertical unit.
    void line(double x1, double y1, double x2, double y2, double weight, const QColor &color)
    {
        setPen(QPen(color, weight * m_yUnit));
        m_painter.drawLine(QPointF(x1 * m_xUnit, y1 * m_yUnit),
                           QPointF(x2 * m_xUnit, y2 * m_yUnit));
    }

    QRectF rect(const QRectF &points) const
    {
        return QRectF(points.x() * m_xUnit, points.y() * m_yUnit, points.width() * m_xUnit,
                      points.height() * m_yUnit);
    }

    const MeasuredSheet &m;
    const SheetOptions &m_options;
    QPainter &m_painter;
    const double m_xUnit; // device pixels per point
    const double m_yUnit;
    const QSizeF m_size; // of the paint rectangle, in points
    SheetTextPainter m_texts;
    int m_drill = -1; // whose pages are being painted
    std::map<double, QFont> m_fonts;
    std::map<int, QString> m_described;
    std::map<DrillKind, QString> m_hints;
    std::map<QString, double> m_widths; // of the head's texts, at 1 point
    double m_points = 0;                // of the painter's font
    QColor m_color;                     // of its pen, while it draws text
    bool m_textPen = false;
};

} // namespace

namespace {

// A QIODevice that hands what Qt's PDF writer writes on to a sink, in
// pieces of a size that keeps the calls few, and refuses to grow past the
// largest file the writer can make valid.
class SinkDevice : public QIODevice
{
public:
    SinkDevice(ByteSink &sink, qint64 largest) : m_sink(sink), m_largest(largest)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool tooLarge() const { return m_tooLarge; }
    bool failed() const { return m_failed; }
    bool broken() const { return m_tooLarge || m_failed; }

    // The bytes still held; false when the sink refused them.
    bool flush()
    {
        if (!broken() && !m_pending.isEmpty() &&
            !m_sink.write(std::string_view(m_pending.constData(), size_t(m_pending.size()))))
            m_failed = true;
        m_pending.clear();
        return !broken();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        if (broken())
            return -1;
        if (m_written + length > m_largest) {
            m_tooLarge = true;
            return -1;
        }
        m_written += length;
        m_pending.append(data, length);
        if (m_pending.size() >= chunk && !flush())
            return -1;
        return length;
    }

private:
    // Pieces of a megabyte, freed after each: besides keeping the calls
    // few, the free of a block that large keeps glibc's allocator from
    // handing the top of the heap back to the system after every page and
    // taking it again for the next (it raises its trim threshold to twice
    // the largest block freed), which cost a sheet more than its writes.
    static constexpr qsizetype chunk = 1024 * 1024;
    ByteSink &m_sink;
    const qint64 m_largest;
    qint64 m_written = 0;
    QByteArray m_pending;
    bool m_tooLarge = false;
    bool m_failed = false;
};

class ByteArraySink : public ByteSink
{
public:
    bool write(std::string_view bytes) override
    {
        data.append(bytes.data(), qsizetype(bytes.size()));
        return true;
    }
    QByteArray data;
};

// The sheet pages of a drill, as the measuring's progress counts them.
int pagesOf(qsizetype problems, int perPage)
{
    return int(std::max<qsizetype>(1, (problems + perPage - 1) / perPage));
}

} // namespace

Worksheet::Worksheet(std::shared_ptr<const MeasuredSheet> measured, const SheetOptions &options)
    : m(std::move(measured)), m_options(options)
{
    m_options.perPage =
        std::clamp(options.perPage, SheetOptions::fewestPerPage, SheetOptions::mostPerPage);
}

Worksheet::Worksheet(QList<SheetDrill> drills, const SheetOptions &options)
    : Worksheet(*measure(std::move(drills), options, {}))
{
}

Worksheet::Worksheet(SheetDrills drills, const SheetOptions &options)
    : Worksheet(*measure(std::move(drills), options, {}))
{
}

namespace {

// The drills measured one at a time; none when `progress` stopped it.
std::shared_ptr<MeasuredSheet> measureDrills(SheetDrills drills, const SheetOptions &options,
                                             const Worksheet::Progress &progress)
{
    auto measured = std::make_shared<MeasuredSheet>();
    measured->drillAt = std::move(drills.at);
    measured->face = measureFace();
    const FaceMetrics &face = measured->face;
    measured->drills.reserve(drills.count);
    int done = 0;
    // The widest texts of each drill, from the face's advances: one pass.
    for (int index = 0; index < drills.count; ++index) {
        // The pages still to measure counted as the last drill's, which a
        // set's drills all have.
        const int last =
            index == 0 ? 1 : pagesOf(measured->drills.last().problems, options.perPage);
        if (progress && !progress(done, done + (drills.count - index) * last))
            return nullptr;
        const SheetDrill drill = measured->drillAt(index);
        MeasuredDrill kept;
        kept.title = drill.content.title;
        kept.fileName = drill.content.fileName;
        kept.problems = drill.content.problems.size();
        kept.version = drill.version;
        kept.versions = drill.versions;
        SheetGeometry::Metrics &metrics = kept.metrics;
        metrics.capHeight = face.capHeight;
        metrics.number = face.width(problemNumber(drill.content.problems.size() - 1));
        double signedAnswer = 0; // "+8" is a plus wider than "8"
        for (const DrillProblem &problem : drill.content.problems) {
            metrics.question =
                std::max(metrics.question, face.width(QStringView(problem.question).trimmed()));
            const double answer = face.width(QString::number(problem.answer));
            metrics.answer = std::max(metrics.answer, answer);
            signedAnswer =
                std::max(signedAnswer, answer + (problem.answer > 0 ? face.ascii['+'] : 0));
        }
        kept.fingerprint =
            drill.fingerprint.isEmpty() ? ContentFingerprint::of(drill.content) : drill.fingerprint;
        kept.code = drill.code ? QString::fromStdString(drill.code->text()) : QString();
        kept.kind = drill.content.kind;
        kept.signedAnswer = signedAnswer;
        done += pagesOf(kept.problems, options.perPage);
        measured->drills << std::move(kept);
    }
    return measured;
}

} // namespace

std::optional<Worksheet> Worksheet::measure(QList<SheetDrill> drills, const SheetOptions &options,
                                            const Progress &progress)
{
    // The pages of the whole are known before any is measured.
    int pages = 0;
    for (const SheetDrill &drill : drills)
        pages += pagesOf(drill.content.problems.size(), options.perPage);
    return measure(SheetDrills::of(std::move(drills)), options,
                   [&](int done, int) { return !progress || progress(done, pages); });
}

std::optional<Worksheet> Worksheet::measure(SheetDrills drills, const SheetOptions &options,
                                            const Progress &progress)
{
    std::shared_ptr<MeasuredSheet> measured = measureDrills(std::move(drills), options, progress);
    if (!measured)
        return std::nullopt;
    return Worksheet(std::move(measured), options);
}

Worksheet::~Worksheet() = default;
Worksheet::Worksheet(const Worksheet &) = default;
Worksheet &Worksheet::operator=(const Worksheet &) = default;
Worksheet::Worksheet(Worksheet &&) noexcept = default;
Worksheet &Worksheet::operator=(Worksheet &&) noexcept = default;

Worksheet Worksheet::withOptions(const SheetOptions &options) const
{
    return Worksheet(m, options);
}

int Worksheet::drillCount() const
{
    return int(m->drills.size());
}

SheetDrill Worksheet::drill(int index) const
{
    return m->drillAt(index);
}

QString Worksheet::fileName(int index) const
{
    return m->drills[index].fileName;
}

QList<qsizetype> Worksheet::problemCounts() const
{
    QList<qsizetype> counts;
    counts.reserve(m->drills.size());
    for (const MeasuredDrill &drill : m->drills)
        counts << drill.problems;
    return counts;
}

QPageLayout Worksheet::pageLayout(SheetOptions::Paper paper)
{
    QPageSize::PageSizeId size = QPageSize::A4;
    switch (paper) {
    case SheetOptions::Paper::A4:
        size = QPageSize::A4;
        break;
    case SheetOptions::Paper::B5:
        size = QPageSize::JisB5;
        break;
    case SheetOptions::Paper::B4:
        size = QPageSize::JisB4;
        break;
    case SheetOptions::Paper::A3:
        size = QPageSize::A3;
        break;
    case SheetOptions::Paper::Letter:
        size = QPageSize::Letter;
        break;
    }
    return QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QPageLayout Worksheet::pageLayout() const
{
    return pageLayout(m_options.paper);
}

const SheetOptions &Worksheet::options() const
{
    return m_options;
}

QString Worksheet::glyphProblem() const
{
    // Without any face Qt draws boxes from an engine that says it can draw
    // anything, and has no family and no tables: a real face has a cmap.
    const QRawFont face = QRawFont::fromFont(sheetFont(12));
    if (!face.isValid() || face.fontTable("cmap").isEmpty())
        return u"日本語の書体が見つかりません。"
               u"IPAゴシックなどの日本語の書体をインストールしてください。"_s;
    QStringList fixed = {keyHeading,
                         classLabel,
                         numberLabel,
                         nameLabel,
                         dateLabel,
                         scoreLabel,
                         outOf,
                         instruction,
                         keyNote,
                         keyPlaces,
                         keyCompact,
                         noProblems,
                         ellipsis,
                         drillTexts,
                         fingerprintLabel,
                         codeLabel,
                         u"ABCDEFGHJKMNPQRSTVWXYZ"_s};
    QStringList ofDrills;
    for (const MeasuredDrill &drill : m->drills)
        ofDrills << sheetTitle(m_options, drill.title) << drill.fileName;
    if (m_options.hint)
        for (const MeasuredDrill &drill : m->drills)
            fixed << SheetHint::of(drill.kind);

    QList<char32_t> missing;
    bool fixedMissing = false;
    const auto check = [&](const QStringList &texts, bool areFixed) {
        for (const QString &text : texts)
            for (char32_t c : text.toUcs4())
                if (!face.supportsCharacter(c)) {
                    fixedMissing = fixedMissing || areFixed;
                    if (!missing.contains(c))
                        missing << c;
                }
    };
    check(fixed, true);
    check(ofDrills, false);
    if (missing.isEmpty())
        return {};

    QStringList shown;
    for (char32_t c : missing.first(std::min<qsizetype>(missing.size(), 5))) {
        const QString character = QString::fromUcs4(&c, 1);
        shown << (QChar::isPrint(c) ? u"「"_s + character + u"」"_s
                                    : u"U+%1"_s.arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    QString reason =
        u"書体「%1」には %2 の字がありません。"_s.arg(face.familyName(), shown.join(u'、'));
    if (fixedMissing)
        reason += u"IPAゴシックなどの日本語の書体をインストールしてください。"_s;
    return reason;
}

QSizeF Worksheet::paintSize() const
{
    return pageLayout().paintRect(QPageLayout::Point).size();
}

int Worksheet::pageCount(QSizeF paintSize) const
{
    return PagePlan(*m, m_options, paintSize).pages();
}

int Worksheet::pageCount() const
{
    return pageCount(paintSize());
}

SheetGeometry Worksheet::geometry(int drill, QSizeF paintSize) const
{
    return m->geometry(drill, paintSize, m_options);
}

bool Worksheet::paint(QPainter &painter, QPagedPaintDevice &device, const Progress &progress) const
{
    SheetPainter sheet(*m, m_options, painter, device);
    const PagePlan plan(*m, m_options, sheet.size());
    for (int i = 0; i < plan.pages(); ++i) {
        if (progress && !progress(i, plan.pages()))
            return false;
        if (i > 0 && !device.newPage())
            return false;
        if (const std::optional<PlannedPage> page = plan.at(i))
            sheet.paint(*page);
    }
    if (progress)
        progress(plan.pages(), plan.pages());
    return true;
}

bool Worksheet::isBlankPage(int page) const
{
    const PagePlan plan(*m, m_options, paintSize());
    return page >= 0 && page < plan.pages() && !plan.at(page);
}

void Worksheet::paintPage(QPainter &painter, QPaintDevice &device, int page) const
{
    SheetPainter sheet(*m, m_options, painter, device);
    if (const std::optional<PlannedPage> planned = PagePlan(*m, m_options, sheet.size()).at(page))
        sheet.paint(*planned);
}

PdfOutcome Worksheet::writePdf(ByteSink &sink, const Progress &progress, qint64 largest) const
{
    SinkDevice device(sink, largest);
    bool stopped = false;
    auto writer = std::make_unique<QPdfWriter>(&device);
    writer->setPageLayout(pageLayout());
    if (!m->drills.isEmpty())
        writer->setTitle(sheetTitle(m_options, m->drills.first().title) + u"　"_s +
                         m->drills.first().fileName);
    writer->setCreator(u"tkmMaker"_s);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(writer.get()))
        return PdfOutcome::NotPainted;
    bool painted = false;
    bool ended = false;
    try {
        // Stopped too as soon as the file has grown too large or the sink
        // has failed: the pages after would be painted for nothing.
        painted = paint(*painter, *writer, [&](int done, int pages) {
            if (device.broken())
                return false;
            if (progress && !progress(done, pages) && done < pages)
                stopped = true;
            return !stopped;
        });
        ended = painter->end();
    } catch (const std::bad_alloc &) {
        // Too little memory for the pages (ulimit -v).  A painter that could
        // not end is left as it is, with its writer: its destructor would
        // try to write the pages again, and fail where nothing can catch it.
        try {
            painter->end();
        } catch (const std::bad_alloc &) {
            (void)painter.release();
            (void)writer.release();
        }
        throw;
    }
    painter.reset();
    writer.reset();
    if (!ended || (!painted && !stopped && !device.broken()))
        return PdfOutcome::NotPainted;
    if (stopped)
        return PdfOutcome::Stopped;
    device.flush();
    if (device.tooLarge())
        return PdfOutcome::TooLarge;
    if (device.failed())
        return PdfOutcome::SinkFailed;
    return PdfOutcome::Written;
}

QByteArray Worksheet::pdf(const Progress &progress) const
{
    ByteArraySink sink;
    if (writePdf(sink, progress) != PdfOutcome::Written)
        return {};
    return sink.data;
}

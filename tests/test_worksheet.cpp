// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The worksheet as the PDF a teacher gets, read back with poppler-utils and
// held against SheetGeometry, which says where everything goes: every
// problem in its row, column and page, its answer in its box on the same
// page of the key, no text on another or on a box, nothing in the margins,
// a key that no one takes for a blank sheet, even in black and white, the
// parts alone, the class set in order, what ties each page to its drill,
// one regular face embedded, and a sheet refused where the face lacks a
// character.

#include "bytesink.h"
#include "contentfingerprint.h"
#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"
#include "sheetgeometry.h"
#include "worksheet.h"

#include "pdftools.h"
#include "tempworkdir.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <climits>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

// Makes drills from fixed seeds, lays them out through Worksheet, and compares the result with the
// places SheetGeometry computes for the same worksheet. Most checks go by way of a real PDF:
// madeDrill gives the content, pdfOf writes the file into the shared temporary directory, PdfTools
// takes it apart and ReadBack shifts the words into the geometry's coordinates. Where the painted
// boxes matter, RecordingDevice catches the calls of paintPage, and where only size or failure
// matters, CountingSink stands in for the file. initTestCase has to pass first, since the PDF
// checks run external tools. SheetOptions and DrillOptions are declared as metatypes so that they
// can be columns of test data.
Q_DECLARE_METATYPE(SheetOptions)
Q_DECLARE_METATYPE(DrillOptions)

namespace {

// A drill as the run writes it with a fixed seed, read back.
DrillContent madeDrill(quint64 seed, int count, int difficulty, const DrillOptions &kind = {})
{
    // The drill is written and read under a bare file name, so this directory has to outlive both
    // steps. As the first local it is destroyed last.
    TempWorkDir workDir;
    RunInput window(u"drill1"_s, QString::number(count), QString::number(difficulty));
    // The seed fixes the drill, so a failure can be repeated and two calls with the same arguments
    // give the same problems.
    RandomSource source(seed);
    GenerationRun run(source);
    // A run that creates nothing, like a file that cannot be read further down, gives an empty
    // DrillContent and no error. Callers that depend on the number of problems therefore compare
    // problems.size() with the count they asked for.
    if (!run.run(window, {.drill = kind}).created())
        return {};
    const DrillFileReader::Result read = DrillFileReader::readFile(u"drill1.tkm"_s);
    return std::holds_alternative<DrillContent>(read) ? std::get<DrillContent>(read)
                                                      : DrillContent{};
}

// Single-sided unless asked: page k of the key follows the sheet's pages.
SheetOptions options(SheetOptions::Parts parts, SheetOptions::Paper paper = SheetOptions::Paper::A4,
                     int perPage = 50,
                     SheetOptions::KeyForm key = SheetOptions::KeyForm::LikeTheSheet,
                     bool doubleSided = false)
{
    // The local variable hides the function of the same name from here on. The fields not set
    // here, such as title, hint and signedAnswers, keep the defaults of SheetOptions.
    SheetOptions options;
    options.parts = parts;
    options.paper = paper;
    options.perPage = perPage;
    options.keyForm = key;
    options.doubleSided = doubleSided;
    return options;
}

// The words of a PDF page by page (from 0), in points from the paint
// rectangle's corner, as SheetGeometry gives its places.
struct ReadBack
{
    // Holds one list for each page, and an empty one for a page without words, so its size is the
    // PDF's page count.
    QList<QList<PdfTools::Word>> pages;
    QList<QSizeF> sizes; // of each page, in points

    ReadBack(const QString &pdf, const QPageLayout &layout)
    {
        // This call also fills sizes, with an entry for each page whether or not it has words. It
        // must come before pages is resized, or the words would be filed into a list that is too
        // short.
        const QList<PdfTools::Word> words = PdfTools::words(pdf, &sizes);
        pages.resize(sizes.size());
        // The tools measure from the corner of the paper, the geometry from the corner of the
        // printable area. Each word is moved by the difference: with a corner at (40, 40), a word
        // at (100, 90) on paper is at (60, 50) here. The loop takes its words by value because it
        // changes their boxes.
        const QPointF corner = layout.paintRect(QPageLayout::Point).topLeft();
        for (PdfTools::Word word : words) {
            word.box.translate(-corner);
            // PdfTools counts pages from 1, this list from 0.
            pages[word.page - 1] << word;
        }
    }

    QString text(int page) const
    {
        // Words are joined by single spaces in the order the tool gave them, so a phrase can be
        // searched for with one space between its words. A page that does not exist reads as empty
        // text, since value() returns an empty list.
        QStringList texts;
        for (const PdfTools::Word &word : pages.value(page))
            texts << word.text;
        return texts.join(u' ');
    }

    // The words of a page that are a problem's number, by it.
    QHash<QString, PdfTools::Word> numbers(int page) const
    {
        // The whole word has to be digits in brackets: "(12)" is a problem's number, while a
        // signed term such as "(+5)" is not, because of its sign. Should a number occur twice on a
        // page, the later word replaces the earlier one in the hash.
        static const QRegularExpression number(u"^\\(\\d+\\)$"_s);
        QHash<QString, PdfTools::Word> found;
        for (const PdfTools::Word &word : pages.value(page))
            if (number.match(word.text).hasMatch())
                found.insert(word.text, word);
        return found;
    }

    // The words that lie inside a rectangle, and those that touch it.
    QStringList inside(int page, const QRectF &rect) const
    {
        // A word counts only if its whole box lies in the rectangle. One that sticks out is left
        // out of the list, so comparing the list with the expected words also catches text that
        // runs over an edge.
        QStringList found;
        for (const PdfTools::Word &word : pages.value(page))
            if (rect.contains(word.box))
                found << word.text;
        return found;
    }
    QStringList touching(int page, const QRectF &rect) const
    {
        QStringList found;
        for (const PdfTools::Word &word : pages.value(page))
            if (overlap(word.box, rect))
                found << word.text;
        return found;
    }

    // More than a hair in both directions: glyph boxes of neighbours meet.
    static bool overlap(const QRectF &a, const QRectF &b)
    {
        // Rectangles that do not meet have an empty intersection and give false. So do boxes that
        // share a strip of half a point or less, however long: two rows whose glyph boxes meet
        // over 100 points in width and 0.3 in height do not overlap.
        const QRectF both = a.intersected(b);
        return both.width() > 0.5 && both.height() > 0.5;
    }
};

QString problemNumber(qsizetype index)
{
    // Indexes start at 0 and printed numbers at 1, so index 50, the first problem of a second page
    // of 50, becomes "(51)".
    return u'(' + QString::number(index + 1) + u')';
}

// A paint device that keeps what was painted on it, in points: the
// rectangles drawn (boxes and fills alike) and the texts with the room they
// take, so that a test can hold the painted page against its geometry.
class RecordingDevice : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QRectF box; // from the ascent to the descent, the advance wide
    };

    // The size is rounded to whole points, because a paint device reports its width and height as
    // integers. Places on this device are therefore compared with a small tolerance.
    explicit RecordingDevice(QSizeF points) : m_size(points.toSize()) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<QRectF> &rects() const { return m_engine.rects; }
    const QList<Text> &texts() const { return m_engine.texts; }
    // Has to be called between pages, since the engine only ever appends. Without it the boxes of
    // one page would be found again on the next.
    void clear()
    {
        m_engine.rects.clear();
        m_engine.texts.clear();
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // At 72 dots an inch, one unit of the device is one point, so recorded places compare
        // directly with the geometry. The sizes in millimetres agree with that: a width of 595
        // gives 595 × 25.4 / 72 = 209.9, rounded to 210.
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 72);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming every feature makes QPainter hand its calls over as they are. With features
        // missing it may emulate them, and a rectangle or a text could arrive as a path or a
        // pixmap, which this engine drops.
        Engine() : QPaintEngine(AllFeatures) {}
        // QPainter becomes active only if this returns true. There is nothing to open or close,
        // and the recorded lists survive the end of painting so that they can be read afterwards.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {} // the rules
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *drawn, int count) override
        {
            // The rectangles arrive in the painter's own coordinates. Mapping them through its
            // transform gives places on the page, whatever translation was in force when they were
            // drawn.
            for (int i = 0; i < count; ++i)
                rects << painter()->transform().mapRect(drawn[i]);
        }
        void drawRects(const QRect *drawn, int count) override
        {
            for (int i = 0; i < count; ++i)
                rects << painter()->transform().mapRect(QRectF(drawn[i]));
        }
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            // A text is placed by the left end of its baseline, so the box begins one ascent above
            // that point: a baseline at y = 100 with an ascent of 10 and a descent of 3 gives a
            // box from 90 to 103. Only the position is mapped, while width and height are taken
            // from the item unscaled, so the box fits a painter that has been moved, not scaled.
            const QPointF p = painter()->transform().map(at);
            texts.append({item.text(), QRectF(p.x(), p.y() - item.ascent(), item.width(),
                                              item.ascent() + item.descent())});
        }
        QList<QRectF> rects;
        QList<Text> texts;
    };

    QSize m_size;
    // paintEngine() is const but has to return a pointer through which the engine can be changed,
    // hence mutable.
    mutable Engine m_engine;
};

// A sink that keeps the bytes, or refuses them after `room`.
class CountingSink : public ByteSink
{
public:
    explicit CountingSink(qint64 room = std::numeric_limits<qint64>::max()) : m_room(room) {}
    bool write(std::string_view bytes) override
    {
        // A piece is taken whole or refused whole, so taken never passes m_room and the difference
        // cannot be negative when it is cast to an unsigned type. With room for 10 bytes and 8
        // taken, a piece of 3 is refused and taken stays 8. The bytes themselves are dropped and
        // only their number is kept.
        if (bytes.size() > size_t(m_room - taken))
            return false;
        taken += qint64(bytes.size());
        return true;
    }
    qint64 taken = 0;

private:
    qint64 m_room;
};

} // namespace

// Each slot with a partner ending in _data runs once for each row its partner adds. The slots
// share only the temporary directory and the counter that names the files in it, so none depends
// on what an earlier test found.
class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyProblemInItsPlaceAndTheKeyPageForPage_data();
    void everyProblemInItsPlaceAndTheKeyPageForPage();
    void nothingOverlapsAndTheMarginsStayBlank_data();
    void nothingOverlapsAndTheMarginsStayBlank();
    void theKeyIsAKeyEvenInBlackAndWhite();
    void eachPartAloneAndTheCompactKey();
    void aClassSetInOrderEachPageTiedToItsDrill_data();
    void aClassSetInOrderEachPageTiedToItsDrill();
    void aDrillReadFromAFileHasNoCode();
    void oneRegularFaceEmbedded();
    void aCharacterTheFaceLacksIsNamed();
    void theProgressIsToldAndCanStopThePainting();
    void theHeadsTitleAndHintAndTheKeysSigns_data();
    void theHeadsTitleAndHintAndTheKeysSigns();
    void theBoxesArePaintedBesideTheirQuestions_data();
    void theBoxesArePaintedBesideTheirQuestions();
    void theSizeIsKnownBeforeAndNoPdfGrowsPastIt_data();
    void theSizeIsKnownBeforeAndNoPdfGrowsPastIt();
    void aSinkThatRefusesBytesStopsThePainting();
    void aSetTooLargeForOnePdfIsRefusedWithHowToSplitIt();

private:
    // The PDF of the worksheet, written to a file for the tools.
    QString pdfOf(const Worksheet &worksheet);
    // Each page of the set's worksheet of its drill, its part and its number.
    void checkClassSet(const Worksheet &worksheet, const QList<SheetDrill> &set, int count,
                       const QList<std::tuple<int, bool, int>> &pages);

    // Lives as long as the test object and is removed with everything in it at the end, so the
    // PDFs stay readable for the external tools throughout a test.
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestWorksheet::initTestCase()
{
    // When initTestCase fails, Qt Test does not run the other slots, so a missing tool is reported
    // once, with the way to install it, and not as a series of failures that look like faults of
    // the worksheet.
    for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is missing: bash scripts/install-deps installs it");
    QVERIFY(m_dir.isValid());
}

QString TestWorksheet::pdfOf(const Worksheet &worksheet)
{
    // The counter gives each PDF a name of its own. Several tests write more than one and read
    // them in turn, and a repeated name would overwrite the earlier file.
    const QString path = m_dir.filePath(QString::number(++m_files) + u".pdf"_s);
    const QByteArray pdf = worksheet.pdf();
    // An empty PDF and a failed write both give a null path. Nothing is reported here: the tests
    // notice through the page counts and texts they compare.
    return !pdf.isEmpty() && TempWorkDir::write(path, pdf) ? path : QString();
}

void TestWorksheet::everyProblemInItsPlaceAndTheKeyPageForPage_data()
{
    using Paper = SheetOptions::Paper;
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<SheetOptions::Paper>("paper");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("rows"); // on a full page
    // The expected rows are half the problems of the fullest page, rounded up, and at least one.
    // 120 problems at 50 a page give 25 rows, 25 a page give 13, while 20 problems on a page for
    // 50 need only 10.
    QTest::newRow("20 in two columns of 10") << 20 << 9 << Paper::A4 << 50 << 10;
    QTest::newRow("120 on A4, 50 a page") << 120 << 9 << Paper::A4 << 50 << 25;
    QTest::newRow("the widest terms on B5, 25 a page") << 130 << 32767 << Paper::B5 << 25 << 13;
    QTest::newRow("zero terms on Letter, 10 a page") << 35 << -3 << Paper::Letter << 10 << 5;
    QTest::newRow("A3, 20 a page") << 45 << 99 << Paper::A3 << 20 << 10;
    QTest::newRow("no problems") << 0 << 9 << Paper::A4 << 50 << 1;
}

void TestWorksheet::everyProblemInItsPlaceAndTheKeyPageForPage()
{
    QFETCH(int, count);
    QFETCH(int, difficulty);
    QFETCH(SheetOptions::Paper, paper);
    QFETCH(int, perPage);
    QFETCH(int, rows);
    const DrillContent drill = madeDrill(7, count, difficulty);
    QCOMPARE(drill.problems.size(), count);
    const Worksheet worksheet({{.content = drill}},
                              options(SheetOptions::Parts::Both, paper, perPage));
    const QString pdf = pdfOf(worksheet);
    const SheetGeometry geometry = worksheet.geometry(0, worksheet.paintSize());
    const int pages = geometry.pages();
    // The pages of one part, rounded up: 120 problems at 50 a page give (120 + 49) / 50 = 3.
    // Without problems the division gives 0, but one page is still printed, which std::max
    // provides.
    QCOMPARE(pages, std::max(1, (count + perPage - 1) / perPage));
    QCOMPARE(geometry.rowsPerPage(), rows);
    // The sheet and its key have the same number of pages, and single-sided printing adds no blank
    // ones. The count is checked both in the file and as the worksheet states it.
    QCOMPARE(PdfTools::pageCount(pdf), 2 * pages);
    QCOMPARE(worksheet.pageCount(), 2 * pages);
    const ReadBack read(pdf, worksheet.pageLayout());
    for (const QSizeF &size : read.sizes)
        QCOMPARE(size.toSize(),
                 worksheet.pageLayout().fullRect(QPageLayout::Point).size().toSize());
    // An empty drill prints its notice on the sheet and on the key. The test ends here because the
    // check for two columns below would find none.
    if (count == 0) {
        QVERIFY(read.text(0).contains(u"このドリルには問題がありません。"_s));
        QVERIFY(read.text(1).contains(u"このドリルには問題がありません。"_s));
        return;
    }

    // Page k of the key holds exactly the problems of page k of the sheet,
    // each number at its place, its question before the box, and on the key
    // its answer in the box; the sheet's boxes are empty.
    QList<double> columnLefts;
    for (int page = 0; page < pages; ++page) {
        // The key follows the whole sheet: with 3 pages in each part, page 1 of the sheet is
        // answered on page 4, counted from 0.
        const int keyPage = pages + page;
        QList<QString> expected;
        for (qsizetype i = geometry.firstOn(page);
             i < geometry.firstOn(page) + geometry.countOn(page); ++i)
            expected << problemNumber(i);
        for (int onPage : {page, keyPage}) {
            QList<QString> numbers = read.numbers(onPage).keys();
            // The keys of a hash come in no fixed order, so both lists are sorted before they are
            // compared. They are sorted as text, "(10)" before "(2)", which does no harm as both
            // sides are sorted alike.
            std::sort(numbers.begin(), numbers.end());
            QList<QString> sorted = expected;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(numbers, sorted);
        }
        for (qsizetype i = geometry.firstOn(page);
             i < geometry.firstOn(page) + geometry.countOn(page); ++i) {
            // Places are asked for by the index within the whole drill, not within the page, and
            // the result names the page it belongs to.
            const SheetGeometry::Place place = geometry.place(i);
            QCOMPARE(place.page, page);
            const DrillProblem &problem = drill.problems[i];
            for (int onPage : {page, keyPage}) {
                const PdfTools::Word number = read.numbers(onPage).value(problemNumber(i));
                QVERIFY2(std::abs(number.box.right() - place.numberRight) < 1,
                         qPrintable(problemNumber(i)));
                // The cell is widened by half a point to the left and right only. Above and below
                // the number has to stay strictly within its row, or it would reach into a
                // neighbour's.
                QVERIFY2(
                    place.cell.adjusted(-0.5, 0, 0.5, 0).contains(number.box),
                    qPrintable(u"%1: (%2, %3, %4, %5) in (%6, %7, %8, %9)"_s.arg(problemNumber(i))
                                   .arg(number.box.left())
                                   .arg(number.box.top())
                                   .arg(number.box.right())
                                   .arg(number.box.bottom())
                                   .arg(place.cell.left())
                                   .arg(place.cell.top())
                                   .arg(place.cell.right())
                                   .arg(place.cell.bottom())));
                // The strip between the number and the answer box. The words wholly inside it,
                // joined by spaces, have to be exactly the question, so a missing term, a foreign
                // word or a term that runs into the box makes the comparison fail.
                const QRectF beforeTheBox(place.numberRight, place.cell.top(),
                                          place.box.left() - place.numberRight,
                                          place.cell.height());
                QCOMPARE(read.inside(onPage, beforeTheBox).join(u' '), problem.question.trimmed());
            }
            QCOMPARE(read.inside(page, place.box), QStringList());
            QCOMPARE(read.inside(keyPage, place.box), QStringList{QString::number(problem.answer)});
            // Left edges are compared as exact doubles, so this also requires that all cells of a
            // column have the very same left edge. A rounding difference between rows would count
            // as a third column.
            if (!columnLefts.contains(place.cell.left()))
                columnLefts << place.cell.left();
        }
    }
    QCOMPARE(columnLefts.size(), 2);
}

void TestWorksheet::nothingOverlapsAndTheMarginsStayBlank_data()
{
    using Paper = SheetOptions::Paper;
    QTest::addColumn<SheetOptions::Paper>("paper");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<QString>("fileName");
    // As long a name as a file system allows: 255 bytes of UTF-8.
    const QString longest = QString(81, u'漢') + u".tkm"_s;
    QTest::newRow("A4, the longest name") << Paper::A4 << 50 << 9 << longest;
    QTest::newRow("B5, widest terms, long name") << Paper::B5 << 50 << 32767 << longest;
    QTest::newRow("Letter, 25 a page") << Paper::Letter << 25 << 999 << u"小テスト.tkm"_s;
    QTest::newRow("A3, 10 a page, widest terms") << Paper::A3 << 10 << 32767 << longest;
}

void TestWorksheet::nothingOverlapsAndTheMarginsStayBlank()
{
    QFETCH(SheetOptions::Paper, paper);
    QFETCH(int, perPage);
    QFETCH(int, difficulty);
    QFETCH(QString, fileName);
    // Three full pages and three problems more, so four pages for each part: 153 problems at 50 a
    // page. This covers the first page, which has more fields, full pages that follow it, and a
    // last page that is nearly empty.
    DrillContent drill = madeDrill(9, 3 * perPage + 3, difficulty);
    drill.fileName = fileName;
    // This code was not made from the drill. It is there to be printed, with the largest 64-bit
    // value as its last member, so that the line it stands on is tested with a long text.
    const Worksheet worksheet({{.content = drill, .code = RemakeCode{1, 1, true, ~quint64(0)}}},
                              options(SheetOptions::Parts::Both, paper, perPage));
    const QString pdf = pdfOf(worksheet);
    const SheetGeometry geometry = worksheet.geometry(0, worksheet.paintSize());
    const ReadBack read(pdf, worksheet.pageLayout());
    const int pages = geometry.pages();
    QCOMPARE(read.pages.size(), 2 * pages);

    using Field = SheetGeometry::Field;
    // One point of tolerance on each side of the printable area, because the boxes of words can
    // stand out slightly beyond the place where the text was set.
    const QRectF area(QPointF(-1, -1), worksheet.paintSize() + QSizeF(2, 2));
    for (int page = 0; page < read.pages.size(); ++page) {
        const bool key = page >= pages;
        const int ofPart = key ? page - pages : page;
        QList<QRectF> boxes;
        // Only the sheet has fields to write in, and the date and the score are on its first page
        // alone. On a later page or on the key their places may be covered by other text, so they
        // are not added to the boxes.
        if (!key) {
            for (Field field : {Field::Class, Field::Number, Field::Name})
                boxes << geometry.fieldBox(field);
            if (ofPart == 0)
                boxes << geometry.fieldBox(Field::Date) << geometry.fieldBox(Field::Score);
        }
        for (qsizetype i = geometry.firstOn(ofPart);
             i < geometry.firstOn(ofPart) + geometry.countOn(ofPart); ++i)
            boxes << geometry.place(i).box;

        const QList<PdfTools::Word> &words = read.pages[page];
        for (qsizetype i = 0; i < words.size(); ++i) {
            const PdfTools::Word &word = words[i];
            const QString where = u"page %1: %2"_s.arg(page + 1).arg(word.text);
            QVERIFY2(area.contains(word.box), qPrintable(where));
            // Starting at i + 1 compares each pair of words once and no word with itself.
            for (qsizetype j = i + 1; j < words.size(); ++j)
                QVERIFY2(!ReadBack::overlap(word.box, words[j].box),
                         qPrintable(where + u" on "_s + words[j].text));
            // A box holds nothing but the key's answer, whole.
            for (const QRectF &box : boxes)
                QVERIFY2(!ReadBack::overlap(word.box, box) || (key && box.contains(word.box)),
                         qPrintable(where));
        }
        // The name, shortened in its middle, and its count whole, on every page.
        const QString text = read.text(page);
        // Comparing the two truth values tests both directions: the long name, 85 characters, has
        // to be shortened, and "小テスト.tkm", 8 characters, must not be.
        QVERIFY2(text.contains(u"…"_s) == (fileName.size() > 40), qPrintable(text));
        QVERIFY(text.contains(u"全 "_s + QString::number(drill.problems.size()) + u" 問"_s));
        QVERIFY(text.contains(u"再作成コード "_s +
                              QString::fromStdString(RemakeCode{1, 1, true, ~quint64(0)}.text())));
    }

    // Nothing else either: every pixel of the margins is white.
    constexpr int dpi = 40;
    const QTemporaryDir images;
    const QList<QImage> rendered = PdfTools::pageImages(pdf, dpi, images.path());
    QCOMPARE(rendered.size(), read.pages.size());
    // Turns points into pixels of the rendered page: at 40 DPI a pixel is 1.8 points. Unlike the
    // words in ReadBack, an image starts at the corner of the paper, so the printable area is used
    // here with its offset.
    const double scale = dpi / 72.0;
    const QRectF printable = worksheet.pageLayout().paintRect(QPageLayout::Point);
    // The area is enlarged by at least a pixel on each side, because smoothing can spread the ink
    // at an edge into the next pixel. A printable area that begins at 50 points gives 50 × 40 / 72
    // = 27.8, cut to 27 and then moved out to 26.
    const QRect inked(
        QPoint(int(printable.left() * scale) - 1, int(printable.top() * scale) - 1),
        QPoint(int(printable.right() * scale) + 1, int(printable.bottom() * scale) + 1));
    for (qsizetype page = 0; page < rendered.size(); ++page) {
        const QImage &image = rendered[page];
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inked.contains(x, y) && qGray(image.pixel(x, y)) < 250)
                    QFAIL(qPrintable(u"page %1: ink at (%2, %3) pt in the margin"_s.arg(page + 1)
                                         .arg(x / scale)
                                         .arg(y / scale)));
    }
}

void TestWorksheet::theKeyIsAKeyEvenInBlackAndWhite()
{
    // 60 problems take two pages in each part, so the sheet is pages 0 and 1 and the key pages 2
    // and 3. Page 2 of the key is then held against page 0 of the sheet, which has the same
    // problems.
    const DrillContent drill = madeDrill(3, 60, 9);
    const Worksheet worksheet({{.content = drill}}, options(SheetOptions::Parts::Both));
    const QString pdf = pdfOf(worksheet);
    const SheetGeometry geometry = worksheet.geometry(0, worksheet.paintSize());
    const ReadBack read(pdf, worksheet.pageLayout());
    QCOMPARE(read.pages.size(), 4);
    for (int page = 0; page < 4; ++page)
        QCOMPARE(read.text(page).startsWith(u"解答"_s), page >= 2);

    // Printed grey: the key's boxes are tinted and its answers dark; the
    // sheet's boxes white.  In colour the answers are red.
    constexpr int dpi = 72;
    // Added to the geometry's places to find them in the images, which start at the corner of the
    // paper. At 72 DPI a pixel is a point, so no scaling is needed.
    const QPointF corner = worksheet.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const QTemporaryDir grey;
    const QList<QImage> printed = PdfTools::pageImages(pdf, dpi, grey.path());
    const QTemporaryDir colour;
    // The last two arguments choose page 3, counted from 1, so the single coloured image shows the
    // same page as printed[2].
    const QList<QImage> coloured = PdfTools::pageImages(pdf, dpi, colour.path(), true, 3, 3);
    QCOMPARE(printed.size(), 4);
    QCOMPARE(coloured.size(), 1);
    for (qsizetype i = 0; i < geometry.countOn(0); ++i) {
        const QRect box = geometry.place(i).box.translated(corner).toRect();
        // Three pixels in from the left edge, the point is clear of the frame and shows the fill
        // of the box. Grey is 255 for white, so the sheet has to be nearly white here and the key
        // visibly darker.
        const QPoint inside = box.topLeft() + QPoint(3, box.height() / 2); // left of the answer
        QVERIFY(qGray(printed[0].pixel(inside)) >= 250);
        QVERIFY(qGray(printed[2].pixel(inside)) < 245);
        // Looks for the darkest pixel of the answer in the grey image and takes the colour of the
        // same pixel from the coloured one, which works because both are rendered at the same
        // resolution. The search keeps two pixels away from the edges, or it could find the frame
        // and not the answer.
        int darkest = 255;
        QRgb reddest = qRgb(255, 255, 255);
        for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
            for (int x = box.left() + 2; x < box.right() - 1; ++x)
                if (qGray(printed[2].pixel(x, y)) < darkest) {
                    darkest = qGray(printed[2].pixel(x, y));
                    reddest = coloured[0].pixel(x, y);
                }
        QVERIFY2(darkest < 110, qPrintable(problemNumber(i)));
        // White, grey and black have equal red and green, so a difference of more than 60 can only
        // come from ink that is really red.
        QVERIFY2(qRed(reddest) > qGreen(reddest) + 60, qPrintable(problemNumber(i)));
    }
}

void TestWorksheet::eachPartAloneAndTheCompactKey()
{
    const DrillContent drill = madeDrill(4, 300, 50);
    using Parts = SheetOptions::Parts;
    const Worksheet problems({{.content = drill}}, options(Parts::Problems));
    const Worksheet answers({{.content = drill}}, options(Parts::Answers));
    const Worksheet compact({{.content = drill}}, options(Parts::Answers, SheetOptions::Paper::A4,
                                                          50, SheetOptions::KeyForm::Compact));
    // One geometry serves all three worksheets, since they have the same drill, paper and problems
    // per page. It also tells how many pages a compact key would take.
    const SheetGeometry geometry = problems.geometry(0, problems.paintSize());
    QCOMPARE(geometry.pages(), 6);

    const ReadBack sheet(pdfOf(problems), problems.pageLayout());
    QCOMPARE(sheet.pages.size(), 6);
    const ReadBack key(pdfOf(answers), answers.pageLayout());
    QCOMPARE(key.pages.size(), 6);
    for (int page = 0; page < 6; ++page) {
        QVERIFY(!sheet.text(page).contains(u"解答"_s));
        QVERIFY(key.text(page).startsWith(u"解答"_s));
        // 300 problems fill six pages of 50 exactly, so each page has its full 50 and countOn() is
        // not needed.
        for (qsizetype i = geometry.firstOn(page); i < geometry.firstOn(page) + 50; ++i) {
            QCOMPARE(sheet.inside(page, geometry.place(i).box), QStringList());
            QCOMPARE(key.inside(page, geometry.place(i).box),
                     QStringList{QString::number(drill.problems[i].answer)});
        }
    }

    // The compact key: each number followed by its answer, four columns.
    const QString compactPdf = pdfOf(compact);
    QCOMPARE(PdfTools::pageCount(compactPdf), geometry.compactPages());
    // 30 rows of 4 hold 120 answers, and 300 / 120 = 2.5 makes three pages.
    QCOMPARE(geometry.compactPages(), 3); // 30 rows of 4 a page
    QCOMPARE(PdfTools::questions(PdfTools::text(compactPdf)).size(), 0);
    // The map is keyed by the problem's number, so a number printed twice would count once and one
    // left out would make the size fall short of 300.
    const QMap<int, QString> found = PdfTools::answers(PdfTools::text(compactPdf));
    QCOMPARE(found.size(), 300);
    for (int i = 0; i < 300; ++i)
        QCOMPARE(found.value(i + 1), QString::number(drill.problems[i].answer));
    const ReadBack compactRead(compactPdf, compact.pageLayout());
    QSet<int> columns;
    // Numbers of one to three digits end at the same right edge, while their left edges differ.
    // Rounding to whole points merges the small differences within a column, so that the set holds
    // one value for each column.
    for (const PdfTools::Word &word : compactRead.numbers(0))
        columns << qRound(word.box.right()); // right-aligned in each column
    QCOMPARE(columns.size(), 4);
}

void TestWorksheet::aClassSetInOrderEachPageTiedToItsDrill_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("doubleSided");
    // Each page: the version it belongs to, whether it is the key, its
    // number within its part; 0 for a blank page.
    QTest::addColumn<QList<std::tuple<int, bool, int>>>("pages");
    using Page = std::tuple<int, bool, int>;
    const Page blank{0, false, 0};
    // With 60 problems each part has two pages. The outer loop is over the part and the inner one
    // over the versions, which gives the sheets of versions 1, 2 and 3 first and then their keys
    // in the same order.
    QList<Page> twoPages;
    for (bool key : {false, true})
        for (int version = 1; version <= 3; ++version)
            twoPages << Page{version, key, 1} << Page{version, key, 2};
    QTest::newRow("single-sided: the sheets, then the keys") << 60 << false << twoPages;
    QTest::newRow("double-sided, each part of two pages: no blank") << 60 << true << twoPages;
    QTest::newRow("single-sided, each part of one page")
        << 30 << false << QList<Page>{{1, false, 1}, {2, false, 1}, {3, false, 1},
                                      {1, true, 1},  {2, true, 1},  {3, true, 1}};
    // A part of one page needs a blank back so that the next part starts on a new leaf. The last
    // part has nothing after it and gets none, which makes 11 pages and not 12.
    QTest::newRow("double-sided, each part of one page: blank backs")
        << 30 << true
        << QList<Page>{{1, false, 1}, blank, {2, false, 1}, blank, {3, false, 1}, blank,
                       {1, true, 1},  blank, {2, true, 1},  blank, {3, true, 1}};
}

void TestWorksheet::aClassSetInOrderEachPageTiedToItsDrill()
{
    QFETCH(int, count);
    QFETCH(bool, doubleSided);
    using Page = std::tuple<int, bool, int>;
    QFETCH(QList<Page>, pages);
    QList<SheetDrill> set;
    // The version is also the seed, so the three drills differ, and each carries its own name and
    // code. A page that was given the head of another version can then be told apart.
    for (int version = 1; version <= 3; ++version) {
        SheetDrill drill{.content = madeDrill(quint64(version), count, 9),
                         .code = RemakeCode{qint16(count), 9, false, quint64(version)},
                         .version = version,
                         .versions = 3};
        drill.content.fileName = u"quiz-%1.tkm"_s.arg(version);
        set << drill;
    }
    const SheetOptions sheet = options(SheetOptions::Parts::Both, SheetOptions::Paper::A4, 50,
                                       SheetOptions::KeyForm::LikeTheSheet, doubleSided);
    // Held whole, and handed over one drill at a time (a set of any size):
    // the same pages, each drill asked for once to be measured and once for
    // each part as its pages come.
    for (const bool oneAtATime : {false, true}) {
        // The function handed to the worksheet refers to this list and to set, so both have to be
        // declared outside the worksheet and outlive it.
        QList<int> asked;
        const Worksheet worksheet = oneAtATime ? Worksheet(SheetDrills{3,
                                                                       [&](int index) {
                                                                           asked << index;
                                                                           return set[index];
                                                                       }},
                                                           sheet)
                                               : Worksheet(set, sheet);
        // The constructor has already asked for each drill once, to measure it. The list is
        // emptied afterwards so that the second comparison sees only what writing the PDF asks
        // for.
        if (oneAtATime)
            QCOMPARE(asked, QList<int>({0, 1, 2}));
        asked.clear();
        checkClassSet(worksheet, set, count, pages);
        // A QCOMPARE that fails inside checkClassSet returns from that function only. Without this
        // check the test would go on, and the message would not say which of the two ways of
        // handing over was at fault.
        if (QTest::currentTestFailed())
            QFAIL(oneAtATime ? "handed over one at a time" : "held whole");
        // Three requests for the sheets and three for the keys. This relies on checkClassSet
        // making the PDF exactly once; a second one would add six more entries.
        if (oneAtATime)
            QCOMPARE(asked, QList<int>({0, 1, 2, 0, 1, 2}));
    }
}

void TestWorksheet::checkClassSet(const Worksheet &worksheet, const QList<SheetDrill> &set,
                                  int count, const QList<std::tuple<int, bool, int>> &pages)
{
    const QString pdf = pdfOf(worksheet);
    QCOMPARE(PdfTools::pageCount(pdf), pages.size());
    QCOMPARE(worksheet.pageCount(), pages.size());
    const ReadBack read(pdf, worksheet.pageLayout());
    const int partPages = (count + 49) / 50;
    for (int page = 0; page < pages.size(); ++page) {
        const auto [version, key, ofPart] = pages[page];
        // simplified() turns line breaks and runs of spaces into single spaces, so phrases are
        // found even where the tool splits them over lines. It also reduces a blank page, which
        // may still give a form feed, to an empty string.
        const QString text = PdfTools::text(pdf, page + 1, page + 1).simplified();
        if (version == 0) {
            QCOMPARE(text, QString());
            continue;
        }
        // Versions count from 1 and the list from 0. Version 0, a blank page, must have been dealt
        // with above, or the index would be -1.
        const SheetDrill &drill = set[version - 1];
        // Both places marked %1 are filled by the first arg(): version 2 of 60 problems reads
        // "quiz-2.tkm 全 60 問 3 種類のうち 2 番".
        QVERIFY2(
            text.contains(u"quiz-%1.tkm 全 %2 問 3 種類のうち %1 番"_s.arg(version).arg(count)),
            qPrintable(text));
        QCOMPARE(text.startsWith(u"解答"_s), key);
        QVERIFY(text.contains(u"照合番号 "_s + ContentFingerprint::of(drill.content)));
        QVERIFY(text.contains(u"再作成コード "_s + QString::fromStdString(drill.code->text())));
        QVERIFY(text.contains((key ? u"解答 %1 / %2"_s : u"%1 / %2"_s).arg(ofPart).arg(partPages)));
        // The first problem of the page shows that it is the right page of its part: page 2 begins
        // at index (2 - 1) × 50 = 50, which is printed as "(51)".
        QVERIFY(read.numbers(page).contains(problemNumber((ofPart - 1) * 50)));
    }
}

void TestWorksheet::aDrillReadFromAFileHasNoCode()
{
    // Neither a code nor a version is set. The check number is still printed, because it is
    // computed from the content, while the lines for the code and the number of versions have to
    // be absent and not merely empty.
    SheetDrill opened{.content = madeDrill(8, 5, 9)};
    const Worksheet alone({opened}, options(SheetOptions::Parts::Both));
    const QString aloneText = PdfTools::text(pdfOf(alone));
    QVERIFY(aloneText.contains(u"照合番号 "_s + ContentFingerprint::of(opened.content)));
    QVERIFY(!aloneText.contains(u"再作成コード"_s));
    QVERIFY(!aloneText.contains(u"種類"_s));
}

void TestWorksheet::oneRegularFaceEmbedded()
{
    // One font, regular: a bold drawn with a face that has no bold would
    // thicken every glyph of the embedded font on Windows.
    const QString pdf = pdfOf(Worksheet({{.content = madeDrill(1, 20, 9)}}, SheetOptions{}));
    const QList<PdfTools::Font> fonts = PdfTools::fonts(pdf);
    // The count matters as much as the name: a fallback font used for a single character would
    // appear as a second entry.
    QCOMPARE(fonts.size(), 1);
    QCOMPARE(fonts[0].name, u"IPAGothic"_s);
    QVERIFY(fonts[0].embedded);  // printed as on screen, anywhere
    QVERIFY(fonts[0].toUnicode); // its text can be searched
}

void TestWorksheet::aCharacterTheFaceLacksIsNamed()
{
    DrillContent drill = madeDrill(1, 3, 9);
    // An ideographic space and a full-width digit, both usual in Japanese file names, have to pass
    // without a complaint.
    drill.fileName = u"小テスト　第１回.tkm"_s;
    QCOMPARE(Worksheet({{.content = drill}}, SheetOptions{}).glyphProblem(), QString());
    // Characters beyond the face's (a rare kanji of a name, an emoji) and
    // one that is no character to show.
    drill.fileName = u"𠮷田😀\u0007.tkm"_s;
    const QString problem = Worksheet({{.content = drill}}, SheetOptions{}).glyphProblem();
    QCOMPARE(problem, u"書体「IPAGothic」には 「𠮷」、「😀」、U+0007 の字がありません。"_s);
}

void TestWorksheet::theProgressIsToldAndCanStopThePainting()
{
    const Worksheet worksheet({{.content = madeDrill(1, 200, 9)}}, SheetOptions{});
    QList<std::pair<int, int>> told;
    // The callback is told 0 before the first page and then the number of pages done. Returning
    // false at 3 ends the painting, so no call with 4 follows and the result is empty, not a PDF
    // cut short.
    QVERIFY(worksheet
                .pdf([&](int done, int pages) {
                    told.append({done, pages});
                    return done < 3;
                })
                .isEmpty());
    QCOMPARE(told, (QList<std::pair<int, int>>{{0, 8}, {1, 8}, {2, 8}, {3, 8}}));
    told.clear();
    QVERIFY(!worksheet
                 .pdf([&](int done, int pages) {
                     told.append({done, pages});
                     return true;
                 })
                 .isEmpty());
    // 200 problems make four pages in each part, eight in all, and with the call for 0 that is
    // nine reports.
    QCOMPARE(told.size(), 9);
    QCOMPARE(told.last(), std::pair(8, 8));
}

void TestWorksheet::theHeadsTitleAndHintAndTheKeysSigns_data()
{
    QTest::addColumn<DrillOptions>("kind");
    QTest::addColumn<QString>("title");   // the drill's, as its sheet prints it
    QTest::addColumn<QString>("heading"); // of its first worked example
    QTest::addColumn<QString>("example"); // its first example, in the sheet's notation
    using Kind = DrillKind;
    // The examples are written without spaces, because the test removes the spaces from the page's
    // text before it looks for them.
    QTest::newRow("加法") << DrillOptions{} << u"正の数・負の数の足し算ドリル"_s
                          << u"同じ符号の数の足し算"_s << u"(+5)+(+2)=(+7)"_s;
    QTest::newRow("減法") << DrillOptions{.kind = Kind::Subtraction}
                          << u"正の数・負の数の引き算ドリル"_s << u"正の数をひく"_s
                          << u"(+5)-(+2)=(+5)+(-2)=(+3)"_s;
    // Worked over several lines: the question and its result.
    QTest::newRow("加減") << DrillOptions{.kind = Kind::AddSubBracketed}
                          << u"正の数・負の数の足し算と引き算ドリル"_s
                          << u"引き算を足し算になおす"_s << u"(+3)-(-5)+(-2)=(+6)"_s;
    QTest::newRow("乗除") << DrillOptions{.kind = Kind::MulDiv}
                          << u"かけ算とわり算の混じった計算ドリル"_s << u"答えの符号を先に決める"_s
                          << u"(-12)÷(+3)×(-2)=(+8)"_s;
}

void TestWorksheet::theHeadsTitleAndHintAndTheKeysSigns()
{
    QFETCH(DrillOptions, kind);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QString, example);
    const DrillContent drill = madeDrill(8, 40, 9, kind);
    QCOMPARE(drill.problems.size(), 40);
    const SheetOptions plain = options(SheetOptions::Parts::Both, SheetOptions::Paper::B4);
    SheetOptions chosen = plain;
    chosen.title = u"1年 正負の数 加法①"_s;
    chosen.hint = true;
    chosen.signedAnswers = true;

    const Worksheet asItWas({{.content = drill}}, plain);
    const ReadBack before(pdfOf(asItWas), asItWas.pageLayout());
    // withOptions gives another worksheet of the same drill and leaves this one as it is. Both are
    // used side by side below, so any difference between the PDFs comes from the options alone.
    const Worksheet worksheet = asItWas.withOptions(chosen);
    const ReadBack after(pdfOf(worksheet), worksheet.pageLayout());
    QCOMPARE(before.pages.size(), 2);
    QCOMPARE(after.pages.size(), 2);
    // B4 as Japan has it, 257 × 364 mm.
    QCOMPARE(after.sizes[0].toSize(), QSizeF(257 / 25.4 * 72, 364 / 25.4 * 72).toSize());
    for (int page = 0; page < 2; ++page) {
        // The chosen title replaces the drill's own, so each one has to be present in one PDF and
        // absent from the other, on the sheet as well as on the key.
        QVERIFY2(before.text(page).contains(title), qPrintable(before.text(page)));
        QVERIFY(!before.text(page).contains(u"ヒント"_s));
        QVERIFY(!after.text(page).contains(title));
        QVERIFY2(after.text(page).contains(u"1年 正負の数 加法①"_s), qPrintable(after.text(page)));
        QVERIFY2(after.text(page).contains(u"ヒント"_s), qPrintable(after.text(page)));
        QVERIFY(after.text(page).contains(heading));
        QVERIFY2(after.text(page).remove(u' ').contains(example), qPrintable(after.text(page)));
    }
    // The key's answers with their sign, where the plain key has the drill's.
    const SheetGeometry plainPlaces = asItWas.geometry(0, asItWas.paintSize());
    const SheetGeometry places = worksheet.geometry(0, worksheet.paintSize());
    // The hint takes room above the problems and moves them down, so each PDF has to be read with
    // its own geometry.
    QVERIFY(places.problemsTop() > plainPlaces.problemsTop());
    bool positive = false;
    for (qsizetype i = 0; i < drill.problems.size(); ++i) {
        const qint64 answer = drill.problems[i].answer;
        positive = positive || answer > 0;
        // Only a positive answer gets a sign added: 7 becomes "+7", -3 already has its minus, and
        // 0 stays "0".
        const QString signedText = (answer > 0 ? u"+"_s : QString()) + QString::number(answer);
        QCOMPARE(before.inside(1, plainPlaces.place(i).box), QStringList{QString::number(answer)});
        QCOMPARE(after.inside(1, places.place(i).box), QStringList{signedText});
        QCOMPARE(after.inside(0, places.place(i).box), QStringList());
    }
    // Without a single positive answer the signed and the plain key would be the same, and the
    // comparisons above would prove nothing.
    QVERIFY(positive);
    // The compact key too, every answer once.
    SheetOptions compact = chosen;
    compact.parts = SheetOptions::Parts::Answers;
    compact.keyForm = SheetOptions::KeyForm::Compact;
    const ReadBack compactKey(pdfOf(worksheet.withOptions(compact)), worksheet.pageLayout());
    QStringList signedTexts;
    for (const DrillProblem &problem : drill.problems)
        signedTexts << (problem.answer > 0 ? u"+"_s : QString()) + QString::number(problem.answer);
    QStringList read;
    // Keeps the words between the head and the foot of the page that are not numbers in brackets,
    // which leaves the answers. The limits are needed because the head, the hint and the foot
    // contain words too.
    for (const PdfTools::Word &word : compactKey.pages.value(0))
        if (word.box.top() > places.problemsTop() && word.box.bottom() < places.problemsBottom() &&
            !word.text.startsWith(u'('))
            read << word.text;
    // The reading order of a page with several columns need not be that of the problems, so both
    // lists are sorted. Equal answers stay in the lists as often as they occur, so one that is
    // missing or printed twice is noticed.
    std::sort(read.begin(), read.end());
    std::sort(signedTexts.begin(), signedTexts.end());
    QCOMPARE(read, signedTexts);
    // A title the face cannot draw is said before anything is printed.
    chosen.title = u"𠮷田の小テスト"_s;
    QCOMPARE(asItWas.withOptions(chosen).glyphProblem(),
             u"書体「IPAGothic」には 「𠮷」 の字がありません。"_s);
}

void TestWorksheet::theBoxesArePaintedBesideTheirQuestions_data()
{
    using Paper = SheetOptions::Paper;
    QTest::addColumn<SheetOptions::Paper>("paper");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<DrillOptions>("kind");
    QTest::addColumn<bool>("hint");
    const DrillOptions addition{};
    QTest::newRow("A4, 50 a page") << Paper::A4 << 50 << 120 << 9 << addition << false;
    QTest::newRow("B5, widest terms") << Paper::B5 << 50 << 60 << 32767 << addition << false;
    QTest::newRow("A3, 10 a page, widest terms")
        << Paper::A3 << 10 << 25 << 32767 << addition << false;
    // The second page has only two problems, so its boxes and texts are checked on a page that is
    // almost empty.
    QTest::newRow("Letter, 25 a page, one column short")
        << Paper::Letter << 25 << 27 << 999 << addition << false;
    QTest::newRow("B4, with the hint") << Paper::B4 << 50 << 60 << 99 << addition << true;
    // The longest questions of every kind, at the widest terms on the
    // narrowest paper: four terms, three factors, the dividends of 除法.
    using Kind = DrillKind;
    const QList<std::pair<const char *, DrillOptions>> kinds = {
        {"減法", {.kind = Kind::Subtraction, .withZero = true}},
        {"加減, 4 terms", {.kind = Kind::AddSubBracketed, .terms = 4}},
        {"加減 without brackets, 4 terms", {.kind = Kind::AddSubPlain, .terms = 4}},
        {"乗法, 3 factors", {.kind = Kind::Multiplication, .terms = 3}},
        {"除法", {.kind = Kind::Division}},
        {"乗除", {.kind = Kind::MulDiv}},
        {"四則", {.kind = Kind::Mixed}},
    };
    // Each kind is tested in two extremes: the widest terms on B5 with many rows and the hint, and
    // ten problems a page on A4, where there is far more room for each row.
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("B5, widest terms, %s, with the hint", name)
            << Paper::B5 << 50 << 60 << 32767 << kind << true;
        QTest::addRow("A4, 10 a page, %s", name) << Paper::A4 << 10 << 25 << 999 << kind << false;
    }
}

void TestWorksheet::theBoxesArePaintedBesideTheirQuestions()
{
    QFETCH(SheetOptions::Paper, paper);
    QFETCH(int, perPage);
    QFETCH(int, count);
    QFETCH(int, difficulty);
    QFETCH(DrillOptions, kind);
    QFETCH(bool, hint);
    const DrillContent drill = madeDrill(5, count, difficulty, kind);
    QCOMPARE(drill.problems.size(), count);
    SheetOptions sheet = options(SheetOptions::Parts::Both, paper, perPage);
    sheet.hint = hint;
    // The rows with the hint also print signs, which makes the positive answers one character
    // wider, so the fullest head and the widest answers meet in the same rows.
    sheet.signedAnswers = hint;
    const Worksheet worksheet({{.content = drill}}, sheet);
    const SheetGeometry geometry = worksheet.geometry(0, worksheet.paintSize());
    RecordingDevice device(worksheet.paintSize());
    // Two rectangles are the same if each of their four edges differs by less than half a point.
    // Comparing the edges and not the sizes keeps small differences in place and width from adding
    // up.
    const auto near = [](const QRectF &a, const QRectF &b) {
        return std::abs(a.left() - b.left()) < 0.5 && std::abs(a.top() - b.top()) < 0.5 &&
               std::abs(a.right() - b.right()) < 0.5 && std::abs(a.bottom() - b.bottom()) < 0.5;
    };
    for (int page = 0; page < worksheet.pageCount(); ++page) {
        const bool key = page >= geometry.pages();
        const int ofPart = key ? page - geometry.pages() : page;
        device.clear();
        {
            // The painter lives in a block of its own so that it has ended before the records are
            // read and before the next page opens another painter on the same device.
            QPainter painter(&device);
            worksheet.paintPage(painter, device, page);
        }
        for (qsizetype i = geometry.firstOn(ofPart);
             i < geometry.firstOn(ofPart) + geometry.countOn(ofPart); ++i) {
            const QString where = u"page %1, %2"_s.arg(page + 1).arg(problemNumber(i));
            const SheetGeometry::Place place = geometry.place(i);
            // Its box painted where the geometry puts it…
            QVERIFY2(std::any_of(device.rects().cbegin(), device.rects().cend(),
                                 [&](const QRectF &rect) { return near(rect, place.box); }),
                     qPrintable(where));
            // …and its question painted before the box, on its row.
            const QString question = drill.problems[i].question.trimmed();
            // The text has to equal the whole question and have its centre in this problem's cell.
            // The same question may occur twice in a drill, and the place keeps one from being
            // taken for the other. The question must also be drawn as a single text, since pieces
            // of it would not match.
            const auto text =
                std::find_if(device.texts().cbegin(), device.texts().cend(), [&](const auto &t) {
                    return t.text == question && place.cell.contains(t.box.center());
                });
            QVERIFY2(text != device.texts().cend(), qPrintable(where));
            QVERIFY2(text->box.right() <= place.box.left(), qPrintable(where));
        }
        // The head's texts above its rule, the problems' below it.
        for (const RecordingDevice::Text &text : device.texts()) {
            // A text has to end above the rule or begin below it. One that does neither crosses
            // the line, and the message names it.
            const bool head = text.box.bottom() <= geometry.headRule();
            QVERIFY2(head || text.box.top() >= geometry.headRule(),
                     qPrintable(u"page %1: %2 across the rule"_s.arg(page + 1).arg(text.text)));
            // Within a few points: this device is of 72 dots an inch, where
            // a text shrunk to fit is set at a whole number of pixels.
            QVERIFY2(text.box.right() <= worksheet.paintSize().width() * 1.03,
                     qPrintable(u"page %1: %2 past the margin"_s.arg(page + 1).arg(text.text)));
        }
        // No text under any box painted, but the key's answers inside theirs.
        for (const RecordingDevice::Text &text : device.texts())
            for (const QRectF &rect : device.rects()) {
                // As in the PDF, an answer has to be entirely inside a rectangle to be accepted.
                // All recorded rectangles are checked here, not just the boxes the geometry names,
                // so a fill or frame drawn in a wrong place over some text is found too.
                const bool answer = key && rect.contains(text.box);
                QVERIFY2(answer || !ReadBack::overlap(text.box, rect),
                         qPrintable(u"page %1: %2 under a box"_s.arg(page + 1).arg(text.text)));
            }
    }
}

void TestWorksheet::theSizeIsKnownBeforeAndNoPdfGrowsPastIt_data()
{
    using Paper = SheetOptions::Paper;
    using Parts = SheetOptions::Parts;
    using KeyForm = SheetOptions::KeyForm;
    QTest::addColumn<SheetOptions>("options");
    QTest::addColumn<DrillOptions>("kind");
    // How far over the PDF the estimate may be: it knows no kind, so it is
    // the size of the longest questions and answers, of which a compact key
    // of 加法 has about half.
    QTest::addColumn<double>("over");
    QTest::newRow("both, A4, 50 a page") << options(Parts::Both) << DrillOptions{} << 1.6;
    QTest::newRow("both, A3, 10 a page, double-sided")
        << options(Parts::Both, Paper::A3, 10, KeyForm::LikeTheSheet, true) << DrillOptions{}
        << 1.6;
    QTest::newRow("problems, B5, 25 a page")
        << options(Parts::Problems, Paper::B5, 25) << DrillOptions{} << 1.6;
    // Kept in a constant because two rows use it, with short answers and with long ones. The short
    // ones are allowed an estimate of up to twice the real size.
    const SheetOptions compact = options(Parts::Answers, Paper::Letter, 50, KeyForm::Compact);
    QTest::newRow("compact key, Letter") << compact << DrillOptions{} << 2.0;
    QTest::newRow("compact key, Letter, 乗法 of 3 factors")
        << compact << DrillOptions{.kind = DrillKind::Multiplication, .terms = 3} << 1.6;
    // The longest questions and answers of the kinds, with everything the
    // head can hold.
    SheetOptions most = options(Parts::Both, Paper::B4);
    most.title = u"1年 正負の数 加減①"_s;
    most.hint = true;
    most.signedAnswers = true;
    QTest::newRow("both, B4, 加減 of 4 terms, title, hint, signs")
        << most << DrillOptions{.kind = DrillKind::AddSubBracketed, .terms = 4} << 1.6;
    QTest::newRow("both, B4, 乗法 of 3 factors, title, hint, signs")
        << most << DrillOptions{.kind = DrillKind::Multiplication, .terms = 3} << 1.6;
}

void TestWorksheet::theSizeIsKnownBeforeAndNoPdfGrowsPastIt()
{
    QFETCH(SheetOptions, options);
    QFETCH(DrillOptions, kind);
    QFETCH(double, over);
    // The widest terms, in two drills: the estimate holds for each part.
    const QList<SheetDrill> drills = {{.content = madeDrill(2, 1500, 32767, kind)},
                                      {.content = madeDrill(3, 1500, 32767, kind)}};
    QCOMPARE(drills[1].content.problems.size(), 1500);
    const Worksheet worksheet(drills, options);
    // The first writing has no limit of its own and only measures. The number of bytes it counts
    // is the base for both checks that follow.
    CountingSink whole;
    QCOMPARE(worksheet.writePdf(whole), PdfOutcome::Written);
    // The estimate sees only the number of problems in each drill and the options, not the drills
    // themselves, which is what allows it to be made before anything is generated.
    const qint64 estimate = PdfSize::estimate({1500, 1500}, options);
    // The estimate must never be below the real size, or a set could be accepted that then does
    // not fit. The upper limit keeps it useful: with a factor of 1.6, a PDF of 1,000,000 bytes may
    // be estimated at anything from that to just under 1,600,000.
    QVERIFY2(estimate >= whole.taken && estimate < whole.taken * over,
             qPrintable(u"%1 bytes, estimated %2"_s.arg(whole.taken).arg(estimate)));

    // A PDF that would pass the largest size stops there, and says so.
    CountingSink capped;
    // The limit is one byte less than the PDF needs, the closest case that still has to be
    // refused. The empty second argument means that no progress is reported.
    QCOMPARE(worksheet.writePdf(capped, {}, whole.taken - 1), PdfOutcome::TooLarge);
    QVERIFY(capped.taken < whole.taken);
}

void TestWorksheet::aSinkThatRefusesBytesStopsThePainting()
{
    // At 50 problems a page this makes 600 pages for each part, 1200 in all, far more than 300,000
    // bytes can hold. The sink therefore fails early, long before half of the pages.
    const Worksheet worksheet({{.content = madeDrill(4, 30000, 32767)}}, SheetOptions{});
    CountingSink full(300'000);
    // Keeps the last number of pages reported. The callback always returns true, so only the sink
    // can be the reason for stopping, which the outcome has to say as well.
    int painted = 0;
    QCOMPARE(worksheet.writePdf(full,
                                [&](int done, int) {
                                    painted = done;
                                    return true;
                                }),
             PdfOutcome::SinkFailed);
    QVERIFY(painted < worksheet.pageCount() / 2);
}

void TestWorksheet::aSetTooLargeForOnePdfIsRefusedWithHowToSplitIt()
{
    SheetOptions both;
    // Only the numbers of problems are passed, so even huge sets are tested without making a
    // drill. 35 drills of 20 problems and a single one of 32767 both fit, and an empty text means
    // that there is no objection.
    QCOMPARE(PdfSize::problem(QList<qsizetype>(35, 20), both), QString());
    QCOMPARE(PdfSize::problem(QList<qsizetype>(1, 32767), both), QString());
    // Round brackets give 999 entries of 32767 each; braces would make a list of just these two
    // numbers.
    const QList<qsizetype> huge(999, 32767);
    const QString problem = PdfSize::problem(huge, both);
    const QRegularExpression fits(u"1 つの PDF には (\\d+) 種類まで"_s);
    const QRegularExpressionMatch match = fits.match(problem);
    QVERIFY2(problem.contains(u"1 つの PDF は 2 GiB までです。"_s) && match.hasMatch(),
             qPrintable(problem));
    // As many as fit, and not one more.
    const int most = match.captured(1).toInt();
    // The number in the message is tested at its edge: that many drills stay within the largest
    // size and one more passes it. first(most + 1) needs a number below 999, which holds as long
    // as the whole set is too large.
    QVERIFY(PdfSize::estimate(huge.first(most), both) <= PdfSize::largest);
    QVERIFY(PdfSize::estimate(huge.first(most + 1), both) > PdfSize::largest);
}

// Supplies main() with the application object that fonts and painting need. The moc file is
// included below it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The worksheet as the PDF a teacher gets, read back with poppler-utils: the
// questions of the drill in order, the answers after 解答, the Japanese font
// embedded, the pages it takes, and no text beyond the margins or on top of
// other text.

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"
#include "worksheet.h"

#include "fakewindow.h"
#include "pdftools.h"
#include "tempworkdir.h"

#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A drill as the run writes it with a fixed seed, read back.
DrillContent madeDrill(quint64 seed, int count, int difficulty)
{
    TempWorkDir workDir;
    FakeWindow window(u"drill1"_s, QString::number(count), QString::number(difficulty));
    RandomSource source(seed);
    GenerationRun run(window, source);
    if (!run.run().created())
        return {};
    const DrillFileReader::Result read = DrillFileReader::readFile(u"drill1.tkm"_s);
    return std::holds_alternative<DrillContent>(read) ? std::get<DrillContent>(read)
                                                      : DrillContent{};
}

QList<int> oneTo(qsizetype last)
{
    QList<int> numbers;
    for (int i = 1; i <= last; ++i)
        numbers << i;
    return numbers;
}

} // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryQuestionThenEveryAnswer_data();
    void holdsEveryQuestionThenEveryAnswer();
    void embedsItsJapaneseFont();
    void pagesFollowTheProblemsThenTheKey_data();
    void pagesFollowTheProblemsThenTheKey();
    void nothingInTheMarginsNoTextOnText_data();
    void nothingInTheMarginsNoTextOnText();

private:
    // The PDF of the drill, written to a file for the tools.
    QString pdfOf(const DrillContent &drill);

    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestWorksheet::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is missing: bash scripts/install-deps installs it");
    QVERIFY(m_dir.isValid());
}

QString TestWorksheet::pdfOf(const DrillContent &drill)
{
    const QString path = m_dir.filePath(QString::number(++m_files) + u".pdf"_s);
    const QByteArray pdf = Worksheet::pdf(drill);
    return !pdf.isEmpty() && TempWorkDir::write(path, pdf) ? path : QString();
}

void TestWorksheet::holdsEveryQuestionThenEveryAnswer_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("difficulty");
    QTest::newRow("100 at difficulty 9") << quint64(42) << 100 << 9;
    QTest::newRow("zero terms at difficulty -3") << quint64(3) << 60 << -3;
    QTest::newRow("difficulty 0") << quint64(8) << 40 << 0;
    QTest::newRow("the widest terms") << quint64(11) << 130 << 32767;
}

void TestWorksheet::holdsEveryQuestionThenEveryAnswer()
{
    QFETCH(quint64, seed);
    QFETCH(int, count);
    QFETCH(int, difficulty);
    const DrillContent drill = madeDrill(seed, count, difficulty);
    QCOMPARE(drill.problems.size(), count);

    const QString text = PdfTools::text(pdfOf(drill));
    const qsizetype key = text.indexOf(u"解答"_s);
    QVERIFY(key > 0);
    int repeats = 0;
    const QMap<int, QString> questions = PdfTools::questions(text.first(key), &repeats);
    const QMap<int, QString> answers = PdfTools::answers(text.sliced(key), &repeats);
    QCOMPARE(repeats, 0);
    QCOMPARE(questions.keys(), oneTo(count));
    QCOMPARE(answers.keys(), oneTo(count));
    for (int i = 0; i < count; ++i) {
        QCOMPARE(questions[i + 1], drill.problems[i].question.trimmed());
        QCOMPARE(answers[i + 1], QString::number(drill.problems[i].answer));
    }
    QVERIFY(PdfTools::questions(text.sliced(key)).isEmpty());

    QVERIFY(text.first(key).contains(u"正の数・負の数の足し算ドリル"_s));
    QVERIFY(text.first(key).contains(u"drill1.tkm"_s));
    for (const QString &blank : {u"名前"_s, u"日付"_s})
        QVERIFY(text.first(key).contains(blank));
}

void TestWorksheet::embedsItsJapaneseFont()
{
    const QString pdf = pdfOf(madeDrill(1, 20, 9));
    const QList<PdfTools::Font> fonts = PdfTools::fonts(pdf);
    QVERIFY(!fonts.isEmpty());
    bool japanese = false;
    for (const PdfTools::Font &font : fonts) {
        QVERIFY2(font.embedded, qPrintable(font.name));  // printed as on screen, anywhere
        QVERIFY2(font.toUnicode, qPrintable(font.name)); // its text can be searched
        japanese = japanese || font.name == u"IPAGothic"_s;
    }
    QVERIFY(japanese);
}

void TestWorksheet::pagesFollowTheProblemsThenTheKey_data()
{
    // -1: as many pages as they take.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("problemPages");
    QTest::addColumn<int>("keyPages");
    QTest::newRow("none") << 0 << 1 << 1;
    QTest::newRow("one") << 1 << 1 << 1;
    QTest::newRow("a hundred") << 100 << 2 << 1;
    QTest::newRow("three hundred") << 300 << -1 << -1;
}

void TestWorksheet::pagesFollowTheProblemsThenTheKey()
{
    QFETCH(int, count);
    QFETCH(int, problemPages);
    QFETCH(int, keyPages);
    const DrillContent drill = madeDrill(5, count, 9);
    QCOMPARE(drill.problems.size(), count);
    const QString pdf = pdfOf(drill);
    QVERIFY(PdfTools::pageSize(pdf).endsWith(u"(A4)"_s));
    const int pages = PdfTools::pageCount(pdf);
    QStringList texts;
    for (int page = 1; page <= pages; ++page)
        texts << PdfTools::text(pdf, page, page);
    const auto isKeyPage = [](const QString &text) { return text.trimmed().startsWith(u"解答"_s); };
    const int firstKeyPage =
        int(std::find_if(texts.begin(), texts.end(), isKeyPage) - texts.begin()) + 1;
    QVERIFY(firstKeyPage > 1);
    if (problemPages >= 0) {
        QCOMPARE(firstKeyPage - 1, problemPages);
        QCOMPARE(pages - firstKeyPage + 1, keyPages);
    }
    problemPages = firstKeyPage - 1;

    // Each page goes on where the one before it stopped, the questions on
    // the problem pages and the answers on the key's, each of which opens
    // with 解答.
    int nextQuestion = 1;
    int nextAnswer = 1;
    for (int page = 1; page <= pages; ++page) {
        const QString &text = texts[page - 1];
        const QList<int> questions = PdfTools::questions(text).keys();
        const QList<int> answers = PdfTools::answers(text).keys();
        QCOMPARE(isKeyPage(text), page > problemPages);
        QCOMPARE(questions, oneTo(nextQuestion + questions.size() - 1).sliced(nextQuestion - 1));
        QCOMPARE(answers, oneTo(nextAnswer + answers.size() - 1).sliced(nextAnswer - 1));
        QCOMPARE(questions.isEmpty(), page > problemPages || count == 0);
        QCOMPARE(answers.isEmpty(), page <= problemPages || count == 0);
        nextQuestion += questions.size();
        nextAnswer += answers.size();
        if (count == 0)
            QVERIFY(text.contains(u"このドリルには問題がありません。"_s));
        QVERIFY(text.contains(QString::number(page) + u" / "_s + QString::number(pages)));
    }
    QCOMPARE(nextQuestion, count + 1);
    QCOMPARE(nextAnswer, count + 1);
}

void TestWorksheet::nothingInTheMarginsNoTextOnText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<QPageLayout>("layout");
    const QPageLayout letterLandscape(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QTest::newRow("A4") << 100 << 9 << Worksheet::defaultPageLayout();
    QTest::newRow("the widest terms, four-digit numbers")
        << 1200 << 32767 << Worksheet::defaultPageLayout();
    QTest::newRow("Letter, landscape") << 150 << 99 << letterLandscape;
}

void TestWorksheet::nothingInTheMarginsNoTextOnText()
{
    constexpr int dpi = 50;
    QFETCH(int, count);
    QFETCH(int, difficulty);
    QFETCH(QPageLayout, layout);
    const DrillContent drill = madeDrill(9, count, difficulty);
    QCOMPARE(drill.problems.size(), count);

    // Through paint() on a device that the worksheet did not set up, as a
    // printer is.
    const QString path = m_dir.filePath(QString::number(++m_files) + u".pdf"_s);
    {
        QPdfWriter writer(path);
        writer.setPageLayout(layout);
        QPainter painter(&writer);
        QVERIFY(Worksheet::paint(painter, writer, drill));
    }

    QList<QSizeF> pageSizes;
    const QList<PdfTools::Word> words = PdfTools::words(path, &pageSizes);
    QVERIFY(!words.isEmpty());
    const QRectF paper(QPointF(0, 0), layout.fullRect(QPageLayout::Point).size());
    const QRectF printable = layout.paintRect(QPageLayout::Point).adjusted(-1, -1, 1, 1);
    for (const QSizeF &size : pageSizes)
        QCOMPARE(size.toSize(), paper.size().toSize());
    // Nor anything else: every pixel of the margins is white.
    const QTemporaryDir images;
    const QList<QImage> pages = PdfTools::pageImages(path, dpi, images.path());
    QCOMPARE(pages.size(), pageSizes.size());
    const double scale = dpi / 72.0;
    const QRect inked(
        QPoint(int(printable.left() * scale) - 1, int(printable.top() * scale) - 1),
        QPoint(int(printable.right() * scale) + 1, int(printable.bottom() * scale) + 1));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QImage &image = pages[page];
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inked.contains(x, y) && qGray(image.pixel(x, y)) < 250)
                    QFAIL(qPrintable(u"page %1: ink at (%2, %3) pt in the margin"_s.arg(page + 1)
                                         .arg(x / scale)
                                         .arg(y / scale)));
    }

    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfTools::Word &word = words[i];
        QVERIFY2(printable.contains(word.box),
                 qPrintable(u"page %1: %2"_s.arg(word.page).arg(word.text)));
        for (qsizetype j = i + 1; j < words.size() && words[j].page == word.page; ++j) {
            const QRectF overlap = word.box.intersected(words[j].box);
            QVERIFY2(
                overlap.width() < 0.5 || overlap.height() < 0.5,
                qPrintable(u"page %1: %2 on %3"_s.arg(word.page).arg(word.text, words[j].text)));
        }
    }
}

QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"

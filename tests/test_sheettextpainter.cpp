// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sheet's texts drawn into a PDF as runs of glyphs, read back with
// poppler-utils beside the same texts drawn by QPainter::drawText(): the
// same words at the same places, alone or in a run, whatever characters
// they hold, and drawn before what the painter draws after them.

#include "sheettextpainter.h"

#include "pdftools.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The sheet's face: neither kerned, hinted nor shaped.
QFont face(double points)
{
    QFont font;
    font.setFamilies({u"IPAGothic"_s, u"IPAexGothic"_s, u"Noto Sans Mono CJK JP"_s});
    font.setPointSizeF(points);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// One A4 page painted by `paint` into a PDF at `path`.
bool writePdf(const QString &path, const std::function<void(QPainter &, QPdfWriter &)> &paint)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    paint(painter, writer);
    return painter.end();
}

struct Placed
{
    QString text;
    QPointF at; // in points
    double points;
};

} // namespace

Q_DECLARE_METATYPE(Placed)

class TestSheetTextPainter : public QObject
{
    Q_OBJECT

private slots:
    void theSameWordsInTheSamePlacesAsDrawText_data();
    void theSameWordsInTheSamePlacesAsDrawText();
    void aRunIsDrawnBeforeWhatFollowsIt();

private:
    QTemporaryDir m_folder;
};

void TestSheetTextPainter::theSameWordsInTheSamePlacesAsDrawText_data()
{
    QTest::addColumn<QList<Placed>>("texts");
    QTest::addColumn<bool>("inRun");

    // Places that are no whole pixel of the PDF's 1200 dots an inch, and
    // sizes that give advances of no whole pixel either.
    const QList<Placed> questions = {
        {u"(-18679)+(+21449) = "_s.trimmed(), {72.2034, 674.9663}, 12.5},
        {u"(+3)-(-5)+(-2)-(+7) ="_s, {301.71, 100.333}, 11},
        {u"-3+5-2"_s, {40.5, 200.25}, 13.7},
        {u"(+14887)×(-91) ="_s, {316.756875, 177.308262}, 9.4},
        {u"(-6)÷(+3)×(-2) ="_s, {20.01, 400.99}, 10},
        {u"+8"_s, {500.123, 700.321}, 14},
    };
    QTest::newRow("questions, each alone") << questions << false;
    QTest::newRow("questions, in one run") << questions << true;
    const QList<Placed> numbers = {
        {u"(1)"_s, {30.3, 120.7}, 8.4},
        {u"(2)"_s, {30.3, 140.35}, 8.4},
        {u"(10)"_s, {280.1, 120.7}, 8.4},
        {u"(999)"_s, {280.1, 700.01}, 8.4},
    };
    QTest::newRow("numbers, in one run") << numbers << true;
    // The head's and foot's texts: from their layout, or where a run meets
    // a character out of its table, by drawText().
    const QList<Placed> others = {
        {u"正の数・負の数の足し算ドリル"_s, {42.7, 60.3}, 16},
        {u"組"_s, {300.2, 90.1}, 10.5},
        {u"照合番号 3F2A-91C0"_s, {42.7, 810.55}, 7.5},
        {u"d.tkm（20 問）"_s, {42.7, 75.9}, 9},
        {u"1 / 3"_s, {290.13, 810.55}, 7.5},
    };
    QTest::newRow("other texts, each alone") << others << false;
    QTest::newRow("other texts, in one run") << others << true;
    QList<Placed> mixed = questions;
    mixed.insert(2, others[2]);
    mixed.insert(4, {questions[0].text, {33.3, 500.5}, questions[0].points});
    QTest::newRow("a run of two sizes and another text between") << mixed << true;
}

void TestSheetTextPainter::theSameWordsInTheSamePlacesAsDrawText()
{
    QFETCH(QList<Placed>, texts);
    QFETCH(bool, inRun);
    QVERIFY(m_folder.isValid());
    const auto paint = [&](bool runs) {
        return [&, runs](QPainter &painter, QPdfWriter &writer) {
            SheetTextPainter sheetTexts(painter, writer);
            const double unit = writer.resolution() / 72.0;
            if (runs && inRun)
                sheetTexts.beginRun();
            for (const Placed &placed : texts) {
                painter.setFont(face(placed.points));
                const QPointF at = placed.at * unit;
                if (runs)
                    sheetTexts.draw(at, placed.points, placed.text);
                else
                    painter.drawText(at, placed.text);
            }
            if (runs && inRun)
                sheetTexts.endRun();
        };
    };
    const QString expected = m_folder.filePath(u"drawtext.pdf"_s);
    const QString actual = m_folder.filePath(u"runs.pdf"_s);
    QVERIFY(writePdf(expected, paint(false)));
    QVERIFY(writePdf(actual, paint(true)));

    const QList<PdfTools::Word> want = PdfTools::words(expected);
    const QList<PdfTools::Word> got = PdfTools::words(actual);
    QVERIFY(!want.isEmpty());
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        QCOMPARE(got[i].text, want[i].text);
        // A run writes each glyph's step from the one before, which Qt
        // writes to nine digits: a drift of millionths of a point.
        const QRectF &a = got[i].box;
        const QRectF &b = want[i].box;
        const double drift =
            std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                      std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
        QVERIFY2(drift < 1e-4, qPrintable(got[i].text + u" moved by "_s + QString::number(drift)));
    }
}

// What the painter draws after a run covers it, and what it drew before
// lies under it, as a key's tinted boxes lie under their answers.
void TestSheetTextPainter::aRunIsDrawnBeforeWhatFollowsIt()
{
    QVERIFY(m_folder.isValid());
    const QString pdf = m_folder.filePath(u"order.pdf"_s);
    constexpr double points = 40;
    const QRectF covered(50, 50, 300, 60); // in points
    const QRectF underneath(50, 250, 300, 60);
    QVERIFY(writePdf(pdf, [&](QPainter &painter, QPdfWriter &writer) {
        const double unit = writer.resolution() / 72.0;
        const auto device = [unit](const QRectF &rect) {
            return QRectF(rect.topLeft() * unit, rect.size() * unit);
        };
        SheetTextPainter sheetTexts(painter, writer);
        painter.setFont(face(points));
        painter.setPen(Qt::black);
        sheetTexts.beginRun();
        sheetTexts.draw(QPointF(60, 100) * unit, points, u"(+3)-(-5)"_s);
        sheetTexts.endRun();
        painter.fillRect(device(covered), Qt::white);
        painter.fillRect(device(underneath), Qt::lightGray);
        sheetTexts.beginRun();
        sheetTexts.draw(QPointF(60, 300) * unit, points, u"(+3)-(-5)"_s);
        sheetTexts.endRun();
    }));
    const QList<QImage> pages = PdfTools::pageImages(pdf, 72, m_folder.path());
    QCOMPARE(pages.size(), 1);
    const QImage &page = pages[0];
    int dark = 0, white = 0;
    for (int y = int(covered.top()); y < int(covered.bottom()); ++y)
        for (int x = int(covered.left()); x < int(covered.right()); ++x)
            white += qGray(page.pixel(x, y)) == 255;
    for (int y = int(underneath.top()); y < int(underneath.bottom()); ++y)
        for (int x = int(underneath.left()); x < int(underneath.right()); ++x)
            dark += qGray(page.pixel(x, y)) < 100;
    QCOMPARE(white, int(covered.width() * covered.height()));
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
}

QTEST_MAIN(TestSheetTextPainter)
#include "test_sheettextpainter.moc"

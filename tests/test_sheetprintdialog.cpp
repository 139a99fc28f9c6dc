// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page of 印刷: its choices give the options, its preview shows the
// pages those options make, and its buttons say what to do.

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"
#include "sheetprintdialog.h"
#include "worksheet.h"

#include "tempworkdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

SheetDrill madeDrill(int count)
{
    TempWorkDir workDir;
    RunInput window(u"drill1"_s, QString::number(count), u"9"_s);
    RandomSource source(1);
    GenerationRun run(source);
    run.run(window);
    const DrillFileReader::Result read = DrillFileReader::readFile(u"drill1.tkm"_s);
    return {.content = std::get<DrillContent>(read)};
}

int inkOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

// The rows of text and boxes down a page: runs of pixel rows with ink in
// them, between rows of none.
int bandsOf(const QImage &image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 200;
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

} // namespace

class TestSheetPrintDialog : public QObject
{
    Q_OBJECT

private slots:
    void theChoicesMakeThePagesThePreviewShows();
    void theTitleTheHintAndTheSignsReachThePreview();
    void thePreviewBreaksWhereThePrintDoesAtAnySize();
    void theButtonsSayWhatToDo();
};

void TestSheetPrintDialog::theChoicesMakeThePagesThePreviewShows()
{
    SheetDrill drill = madeDrill(100);
    SheetDrill other = madeDrill(100);
    other.content.fileName = u"other.tkm"_s;
    SheetPrintDialog dialog(Worksheet({drill, other}, SheetOptions{}));
    dialog.show();
    auto *label = dialog.findChild<QLabel *>("pageLabel");
    auto *preview = dialog.findChild<QLabel *>("preview");
    QCOMPARE(label->text(), u"1 / 8 ページ"_s); // two drills, each two pages and its key
    const int firstPageInk = inkOf(preview->pixmap());
    QVERIFY(firstPageInk > 1000);

    dialog.findChild<QComboBox *>("perPage")->setCurrentIndex(1); // 20 a page
    // Double-sided, a blank back after each sheet and key of five pages.
    QCOMPARE(label->text(), u"1 / 23 ページ"_s);
    for (int page = 2; page <= 6; ++page)
        dialog.findChild<QPushButton *>("nextPage")->click();
    QCOMPARE(label->text(), u"6 / 23 ページ（白紙）"_s);
    QCOMPARE(inkOf(preview->pixmap()), 0);
    dialog.findChild<QRadioButton *>("sides0")->click();
    QCOMPARE(label->text(), u"1 / 20 ページ"_s);
    dialog.findChild<QRadioButton *>("parts" + QString::number(int(SheetOptions::Parts::Problems)))
        ->click();
    QCOMPARE(label->text(), u"1 / 10 ページ"_s);
    // The key's form is for the key.
    QVERIFY(!dialog.findChild<QRadioButton *>("keyForm0")->isEnabled());
    dialog.findChild<QRadioButton *>("parts" + QString::number(int(SheetOptions::Parts::Answers)))
        ->click();
    dialog
        .findChild<QRadioButton *>("keyForm" + QString::number(int(SheetOptions::KeyForm::Compact)))
        ->click();
    QCOMPARE(label->text(), u"1 / 2 ページ"_s); // a compact key of each
    auto *paper = dialog.findChild<QComboBox *>("paper");
    paper->setCurrentIndex(paper->findText(u"A3"_s));
    dialog.findChild<QPushButton *>("nextPage")->click();
    QCOMPARE(label->text(), u"2 / 2 ページ"_s);
    QVERIFY(!dialog.findChild<QPushButton *>("nextPage")->isEnabled());
    QVERIFY(inkOf(preview->pixmap()) > 100);
    QVERIFY(inkOf(preview->pixmap()) != firstPageInk);

    const SheetOptions chosen = dialog.choice().options;
    QCOMPARE(chosen.parts, SheetOptions::Parts::Answers);
    QCOMPARE(chosen.perPage, 20);
    QCOMPARE(chosen.paper, SheetOptions::Paper::A3);
    QCOMPARE(chosen.keyForm, SheetOptions::KeyForm::Compact);
    QCOMPARE(chosen.doubleSided, false);
    QCOMPARE(chosen.title, QString());
    QVERIFY(!chosen.hint);
    QVERIFY(!chosen.signedAnswers);
}

void TestSheetPrintDialog::theTitleTheHintAndTheSignsReachThePreview()
{
    SheetOptions options;
    options.doubleSided = false;
    SheetPrintDialog dialog(Worksheet({madeDrill(30)}, options));
    dialog.show();
    auto *preview = dialog.findChild<QLabel *>("preview");
    auto *paper = dialog.findChild<QComboBox *>("paper");
    QCOMPARE(paper->itemText(2), u"B4"_s); // after B5, as the sizes go
    paper->setCurrentIndex(2);
    const QImage plain = preview->pixmap().toImage();
    auto *title = dialog.findChild<QLineEdit *>("title");
    title->setText(u"  1年 正負の数 加法①  "_s); // as typed through the input method
    const QImage titled = preview->pixmap().toImage();
    QVERIFY(titled != plain);
    dialog.findChild<QCheckBox *>("hint")->click();
    QVERIFY(preview->pixmap().toImage() != titled);
    auto *signedAnswers = dialog.findChild<QCheckBox *>("signedAnswers");
    signedAnswers->click();
    const SheetOptions chosen = dialog.choice().options;
    QCOMPARE(chosen.paper, SheetOptions::Paper::B4);
    QCOMPARE(chosen.title, u"1年 正負の数 加法①"_s);
    QVERIFY(chosen.hint);
    QVERIFY(chosen.signedAnswers);
    // The signs are the key's.
    dialog.findChild<QRadioButton *>("parts" + QString::number(int(SheetOptions::Parts::Problems)))
        ->click();
    QVERIFY(!signedAnswers->isEnabled());
    // The dialog opens with the choices it was given.
    SheetPrintDialog again(Worksheet({madeDrill(30)}, chosen));
    QCOMPARE(again.choice().options, chosen);
}

void TestSheetPrintDialog::thePreviewBreaksWhereThePrintDoesAtAnySize()
{
    // The compact key on A4 has room for a little over 30 rows: a preview
    // laid out on a paper a per cent too small would show 29.
    SheetOptions options;
    options.parts = SheetOptions::Parts::Answers;
    options.keyForm = SheetOptions::KeyForm::Compact;
    const QList<SheetDrill> drills = {madeDrill(1000)};
    const Worksheet worksheet(drills, options);
    const QSizeF paint = worksheet.paintSize();
    QImage print((paint * 2).toSize(), QImage::Format_RGB32); // 144 dpi, exactly
    print.fill(Qt::white);
    print.setDotsPerMeterX(qRound(144 / 0.0254));
    print.setDotsPerMeterY(qRound(144 / 0.0254));
    {
        QPainter painter(&print);
        worksheet.paintPage(painter, print, 0);
    }
    const int printed = bandsOf(print);
    QVERIFY(printed > 30);

    SheetPrintDialog dialog(worksheet);
    dialog.show();
    auto *preview = dialog.findChild<QLabel *>("preview");
    const QRectF paper = worksheet.pageLayout().fullRect(QPageLayout::Point);
    for (int height = 600; height <= 1100; height += 10) {
        dialog.resize(height * 3 / 2, height);
        QCoreApplication::processEvents();
        // The paint rectangle of the shown sheet, inside its margins.
        const QImage sheet = preview->pixmap().toImage();
        const double scale = sheet.width() / paper.width();
        const QRectF inside(worksheet.pageLayout().paintRect(QPageLayout::Point).topLeft() * scale,
                            paint * scale);
        QCOMPARE(bandsOf(sheet.copy(inside.toRect().adjusted(1, 1, -1, -1))), printed);
    }
}

void TestSheetPrintDialog::theButtonsSayWhatToDo()
{
    SheetOptions options;
    options.parts = SheetOptions::Parts::Problems;
    options.perPage = 25;
    options.paper = SheetOptions::Paper::Letter;
    options.doubleSided = false;
    for (const char *button : {"print", "savePdf", "close"}) {
        SheetPrintDialog dialog(Worksheet({madeDrill(30)}, options));
        dialog.show();
        QCOMPARE(dialog.choice().options, options); // starts from the last choice
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(dialog.result(), qstrcmp(button, "close") ? QDialog::Accepted : QDialog::Rejected);
        if (dialog.result() == QDialog::Accepted)
            QCOMPARE(dialog.choice().action, qstrcmp(button, "print")
                                                 ? WindowDialogs::PrintChoice::Action::SavePdf
                                                 : WindowDialogs::PrintChoice::Action::Print);
    }
}

QTEST_MAIN(TestSheetPrintDialog)
#include "test_sheetprintdialog.moc"

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window takes from the platform it runs on: the logical DPI, by
// which it turns its twips into pixels as Qt turns its points into pixels,
// and its icon, which comes from the program itself.  Run at 96 DPI (Windows,
// Linux) and at 72 (macOS), see the CMake file.

#include "appicon.h"
#include "form1.h"
#include "windowplacement.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowPlatform : public QObject
{
    Q_OBJECT

private slots:
    void theWindowIsSizedThroughTheLogicalDpi();
    void textsKeepTheirPlaceInTheLayout();
    void theIconComesFromTheProgram();
    void theFrameStaysOnASmallScreen_data();
    void theFrameStaysOnASmallScreen();
};

void TestWindowPlatform::theWindowIsSizedThroughTheLogicalDpi()
{
    Form1 form;
    const int dpi = form.logicalDpiY();
    // The client area is 6780 × 5745 twips, below the menu bar.
    const int clientTop = form.findChild<QWidget *>("menuBar")->height();
    const QSize expected = dpi == 96 ? QSize(452, 383) : dpi == 72 ? QSize(339, 287) : QSize();
    QVERIFY2(expected.isValid(), qPrintable(u"no expected size at %1 DPI"_s.arg(dpi)));
    QCOMPARE(form.size(), expected + QSize(0, clientTop));
    QCOMPARE(
        form.findChild<QPushButton *>("Cancel")->geometry(),
        (dpi == 96 ? QRect(296, 328, 81, 33) : QRect(222, 246, 61, 25)).translated(0, clientTop));
}

void TestWindowPlatform::textsKeepTheirPlaceInTheLayout()
{
    // A label of H twips holds a text of P points (20·P twips) in the same
    // proportion at any DPI: the layout's pixels and the font's follow the
    // same inch.
    Form1 form;
    const struct
    {
        const char *name;
        int heightTwips;
    } labels[] = {{"Label3", 375}, {"Label2", 255}};
    for (const auto &l : labels) {
        const QLabel *label = form.findChild<QLabel *>(l.name);
        const int fontPixels = QFontInfo(label->font()).pixelSize();
        const double expected = fontPixels * l.heightTwips / (20 * label->font().pointSizeF());
        QVERIFY2(qAbs(label->height() - expected) <= 1,
                 qPrintable(u"%1: %2 px tall for a text of %3 px at %4 DPI"_s
                                .arg(QLatin1StringView(l.name))
                                .arg(label->height())
                                .arg(fontPixels)
                                .arg(form.logicalDpiY())));
    }
}

void TestWindowPlatform::theIconComesFromTheProgram()
{
    // No icon theme to fall back on, as on Windows and macOS.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    const QIcon icon = applicationIcon();
    for (int size : {16, 32, 48, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The chalkboard's green in the middle: a real picture, not a blank.
        const QColor middle = image.pixelColor(size / 2, size / 2);
        QVERIFY2(middle.alpha() == 255 && middle.green() > middle.red(),
                 qPrintable(middle.name(QColor::HexArgb)));
    }
}

void TestWindowPlatform::theFrameStaysOnASmallScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("frameTop");
    QTest::addColumn<int>("top");
    // The client area at 76, 113 with a menu bar of 19 above it.
    QTest::newRow("room above") << QRect(0, 0, 1024, 768) << 30 << 94;
    QTest::newRow("frame not known yet") << QRect(0, 0, 1024, 768) << 0 << 94;
    QTest::newRow("a panel at the top") << QRect(0, 80, 1024, 688) << 30 << 110;
    QTest::newRow("just enough room") << QRect(0, 64, 1024, 704) << 30 << 94;
}

void TestWindowPlatform::theFrameStaysOnASmallScreen()
{
    QFETCH(QRect, available);
    QFETCH(int, frameTop);
    QFETCH(int, top);
    const QRect window =
        WindowPlacement::geometry(QRect(76, 113, 452, 383), 19, available, frameTop);
    QCOMPARE(window, QRect(76, top, 452, 383 + 19));
}

QTEST_MAIN(TestWindowPlatform)
#include "test_windowplatform.moc"

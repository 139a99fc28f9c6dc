// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window with each Japanese face of the machine as if it were the only
// one installed: every label and button shows its whole text inside its
// control, Label4's note stays whole on a line of its own, and the faces made
// to ＭＳ ゴシック's metrics are preferred and keep the nominal sizes.
//
// The test runs with a fontconfig configuration that lists no fonts (see the
// CMake file) and loads the font files one by one into the font database.

#include "form1.h"
#include "wrappinglabel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

struct Control
{
    const char *name;
    double points;
};

// The labels and buttons with their nominal sizes.
const Control controls[] = {
    {"Label3", 14.25}, {"Label2", 12},    {"Label4", 9.75},   {"Label5", 11.25},
    {"Label6", 11.25}, {"MakeTkm", 9.75}, {"cmdClear", 9.75}, {"Cancel", 9.75},
};

// Faces drawn to ＭＳ ゴシック's metrics: the layout was made for them.
const QStringList msGothicMetrics = {u"IPAGothic"_s, u"TakaoGothic"_s, u"VL Gothic"_s};

const QString note = u"（拡張子のTKMは要りません）"_s;

// Room around a control's text in the scratch images, for ink that overflows.
constexpr int room = 40;

QImage scratch(const QSize &size, qreal ratio, const QColor &background)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    return image;
}

// The smallest rectangle, in pixels of 1/96 inch, holding the ink of text
// drawn in `ink` on `background`: every pixel at least half way from the one
// to the other, the pixels that show the glyphs' shapes.  (Antialiasing
// spreads a fainter fringe a pixel beyond the glyphs; cutting it off only
// makes an edge less soft.)
QRect inkBox(const QImage &image, const QColor &background, const QColor &ink)
{
    const int full = qAbs(qGray(ink.rgb()) - qGray(background.rgb()));
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (2 * qAbs(qGray(image.pixel(x, y)) - qGray(background.rgb())) >= full) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    if (right < 0)
        return {};
    const qreal ratio = image.devicePixelRatio();
    return QRectF(QPointF(left, top) / ratio, QPointF(right + 1, bottom + 1) / ratio)
        .toAlignedRect();
}

// What a label draws, with room all round: the ink the label itself would
// clip away shows up outside the label's rectangle.
QImage drawnUnclipped(const QLabel *label, const QString &text)
{
    const QColor background = label->palette().color(QPalette::Window);
    QImage image = scratch(label->size() + QSize(2 * room, 2 * room + 200),
                           label->devicePixelRatioF(), background);
    QPainter painter(&image);
    painter.setFont(label->font());
    label->style()->drawItemText(&painter, QRect(QPoint(room, room), label->size() + QSize(0, 200)),
                                 int(label->alignment()), label->palette(), true, text,
                                 label->foregroundRole());
    return image;
}

// What a label shows, at the label's size.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestForm1Fonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
    void facesWithMsGothicMetricsComeFirst_data();
    void facesWithMsGothicMetricsComeFirst();
    void cleanup();

private:
    // Loads a font file, failing the test if the font database refuses it.
    QStringList load(const QString &file);

    std::map<QString, QString> m_fileOfFamily; // the first file found for each family
    QStringList m_japaneseFiles;
    QList<int> m_loaded;
};

void TestForm1Fonts::initTestCase()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        QSKIP("The machine's own Japanese fonts are visible: run through ctest, which hides them");

    QStringList files;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation)) {
        QDirIterator it(folder, {u"*.ttf"_s, u"*.otf"_s, u"*.ttc"_s}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString file = QFileInfo(it.next()).canonicalFilePath();
            if (!files.contains(file))
                files << file;
        }
    }
    files.sort();
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        bool japanese = false;
        for (const QString &family : families) {
            if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
                japanese = true;
                m_fileOfFamily.try_emplace(family, file);
            }
        }
        if (japanese)
            m_japaneseFiles << file;
        QFontDatabase::removeApplicationFont(id);
    }
    if (m_japaneseFiles.isEmpty())
        QSKIP("No Japanese font file on this machine (the test command installs three)");
}

void TestForm1Fonts::cleanup()
{
    for (int id : std::as_const(m_loaded))
        QFontDatabase::removeApplicationFont(id);
    m_loaded.clear();
}

QStringList TestForm1Fonts::load(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return {};
    m_loaded << id;
    return QFontDatabase::applicationFontFamilies(id);
}

void TestForm1Fonts::everyTextShowsWhole_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : std::as_const(m_japaneseFiles))
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

void TestForm1Fonts::everyTextShowsWhole()
{
    QFETCH(QString, file);
    const QStringList families = load(file);
    QVERIFY(!families.isEmpty());

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QString family = QFontInfo(form.font()).family();
    QVERIFY2(families.contains(family), qPrintable(family));
    QStringList sizes;
    for (const Control &c : controls) {
        auto *widget = form.findChild<QWidget *>(c.name);
        QVERIFY2(widget, c.name);
        const QString where = QString::fromLatin1(c.name);
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        const double points = widget->font().pointSizeF();
        sizes << u"%1 %2"_s.arg(where).arg(points);
        if (msGothicMetrics.contains(family))
            QCOMPARE(points, c.points);
        else
            QVERIFY2(points <= c.points, qPrintable(where));

        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            // The style centres the caption in the button's contents.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QColor background = button->palette().color(QPalette::Button);
            QImage image = scratch(button->size() + QSize(2 * room, 2 * room),
                                   form.devicePixelRatioF(), background);
            QPainter painter(&image);
            painter.setFont(button->font());
            button->style()->drawItemText(&painter, contents.translated(room, room),
                                          Qt::AlignCenter | Qt::TextShowMnemonic, button->palette(),
                                          true, button->text(), QPalette::ButtonText);
            painter.end();
            const QRect ink =
                inkBox(image, background, button->palette().color(QPalette::ButtonText));
            QVERIFY2(!ink.isEmpty(), qPrintable(where));
            QVERIFY2(contents.translated(room, room).contains(ink), qPrintable(where));
            continue;
        }

        auto *label = qobject_cast<QLabel *>(widget);
        auto *wrapping = qobject_cast<WrappingLabel *>(label);
        const QString shown = wrapping ? wrapping->lines().join(u'\n') : label->text();
        const QImage unclipped = drawnUnclipped(label, shown);
        const QRect ink = inkBox(unclipped, label->palette().color(QPalette::Window),
                                 label->palette().color(QPalette::WindowText));
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(QRect(QPoint(room, room), label->size()).contains(ink),
                 qPrintable(u"%1: ink %2,%3 %4×%5 in a label of %6×%7"_s.arg(where)
                                .arg(ink.x() - room)
                                .arg(ink.y() - room)
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(label->width())
                                .arg(label->height())));
        // And the label draws exactly that: no other wrapping, nothing more.
        const qreal ratio = unclipped.devicePixelRatio();
        QCOMPARE(grabbed(label),
                 unclipped.copy(QRect(QPoint(room, room) * ratio, label->size() * ratio)));
    }
    qInfo("%s: %s", qPrintable(family), qPrintable(sizes.join(u", "_s)));

    // The name's note stays whole on the second line, and all of it is above
    // the count's label.
    auto *label4 = form.findChild<WrappingLabel *>("Label4");
    QVERIFY(label4);
    QCOMPARE(label4->lines(), QStringList({u"ファイル名"_s, note}));
    QVERIFY(label4->geometry().bottom() < form.findChild<QWidget *>("Label5")->y());
}

void TestForm1Fonts::facesWithMsGothicMetricsComeFirst_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("IPAGothic before Noto")
        << QStringList({u"Noto Sans CJK JP"_s, u"IPAGothic"_s}) << u"IPAGothic"_s;
    QTest::newRow("VL Gothic before Noto")
        << QStringList({u"Noto Sans CJK JP"_s, u"VL Gothic"_s}) << u"VL Gothic"_s;
    QTest::newRow("IPAGothic before VL Gothic")
        << QStringList({u"VL Gothic"_s, u"IPAGothic"_s}) << u"IPAGothic"_s;
    QTest::newRow("any Gothic before a Mincho")
        << QStringList({u"Noto Serif CJK JP"_s, u"IPAPGothic"_s}) << u"IPAPGothic"_s;
}

void TestForm1Fonts::facesWithMsGothicMetricsComeFirst()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);
    for (const QString &family : installed) {
        const auto found = m_fileOfFamily.find(family);
        if (found == m_fileOfFamily.end())
            QSKIP(qPrintable(family + u" is not installed"_s));
        QVERIFY(!load(found->second).isEmpty());
    }
    Form1 form;
    QCOMPARE(QFontInfo(form.font()).family(), chosen);
    for (const char *name : {"Label2", "Label4", "MakeTkm"})
        QCOMPARE(QFontInfo(form.findChild<QWidget *>(name)->font()).family(), chosen);
}

QTEST_MAIN(TestForm1Fonts)
#include "test_form1_fonts.moc"

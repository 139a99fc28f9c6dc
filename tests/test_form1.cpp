// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window headless: its controls where the layout puts them, at one
// and at two device pixels per pixel; focus, Tab and the mnemonics; what Start
// and Clear do; Japanese input and the boxes that take no composition; the
// status area as drawn, a long name shortened on screen only.

#include "form1.h"
#include "statusarea.h"

#include "colleaguessave.h"
#include "tempworkdir.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

struct Control
{
    const char *name;
    int left, top, width, height; // twips
    bool growsToFitText;
};

// The layout, as the window's design gives it.
const Control controls[] = {
    {"Label3", 2520, 360, 1815, 375, false},   {"Label2", 2040, 960, 2535, 255, false},
    {"Label4", 840, 2040, 2655, 390, true},    {"txtName", 3720, 2040, 2055, 375, false},
    {"Label5", 840, 2880, 2175, 255, true},    {"Number", 3720, 2760, 2055, 375, false},
    {"Label6", 840, 3600, 2655, 450, true},    {"Nanido", 3720, 3480, 2055, 375, false},
    {"MakeTkm", 1080, 4920, 1215, 495, false}, {"cmdClear", 2760, 4920, 1215, 495, false},
    {"Cancel", 4440, 4920, 1215, 495, false},
};

// Pixels that are not the window's background, in a part of the window.
int inkedPixels(Form1 &form, const QRect &area)
{
    const QImage image = form.grab(area).toImage();
    const QRgb background = form.palette().color(QPalette::Window).rgb();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != background;
    return inked;
}

void commitText(QWidget *box, const QString &text)
{
    // What an input method sends when the user accepts a conversion.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// Between the boxes and the buttons, in pixels of the client area.
const QRect statusBandOfTheClientArea(0, 4000 / 15, 452, (4920 - 4000) / 15);

// A spy on the clicks of each of the three buttons, which goes with the test
// function however it ends, a failed comparison included.
class ButtonSpies
{
public:
    static constexpr const char *buttons[] = {"MakeTkm", "cmdClear", "Cancel"};

    explicit ButtonSpies(const QWidget &form)
    {
        for (const char *name : buttons)
            m_spies.emplace_back(form.findChild<QPushButton *>(name), &QPushButton::clicked);
    }

    QSignalSpy &of(const QString &button)
    {
        for (std::size_t i = 0; i < std::size(buttons); ++i)
            if (button == QLatin1StringView(buttons[i]))
                return m_spies[i];
        qFatal("no button %s", qPrintable(button));
    }

private:
    std::deque<QSignalSpy> m_spies;
};

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsSitWhereTheLayoutPutsThem();
    void fontsAndTexts();
    void scalesWithTheScreen();
    void startsEmptyWithTheFocusInTheNameBox();
    void tabCyclesThroughTheSixControls();
    void mnemonicsPressTheButtons_data();
    void mnemonicsPressTheButtons();
    void whatIsTypedRightAfterAltCStays();
    void enterAndEscapePressNothing();
    void startWritesTheFileAndShowsThreeLines();
    void clearEmptiesTheBoxesAndTheStatusArea();
    void fullWidthDigitsCountAsDigits();
    void japaneseNamesFromTheInputMethod();
    void onlyTheNameBoxTakesCompositions_data();
    void onlyTheNameBoxTakesCompositions();
    void aLongNameIsShortenedOnScreenOnly();
    void statusLinesShortenOnlyWhatDoesNotFit_data();
    void statusLinesShortenOnlyWhatDoesNotFit();
    void boxesAreAnnouncedWithTheirLabels();
    void aFailedRunShowsWhyAndTheWindowGoesOn();
    void aSaveThatWaitsForAColleaguesKeepsTheWindowAnswering();

private:
    QLineEdit *box(const char *name) const { return m_form->findChild<QLineEdit *>(name); }
    QPushButton *button(const char *name) const { return m_form->findChild<QPushButton *>(name); }
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = box(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    // The client area lies below the menu bar.
    int clientTop() const { return m_form->findChild<QWidget *>("menuBar")->height(); }
    QRect inTheClientArea(const QRect &rect) const { return rect.translated(0, clientTop()); }
    QRect statusBand() const { return inTheClientArea(statusBandOfTheClientArea); }

    std::unique_ptr<TempWorkDir> m_workDir;
    std::unique_ptr<Form1> m_form;
};

void TestForm1::init()
{
    m_workDir = std::make_unique<TempWorkDir>();
    QVERIFY(m_workDir->isValid());
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
    m_workDir.reset();
}

void TestForm1::controlsSitWhereTheLayoutPutsThem()
{
    // The client area keeps its size; the menu bar sits above it, as wide.
    QVERIFY(clientTop() > 0);
    QCOMPARE(m_form->findChild<QWidget *>("menuBar")->geometry(), QRect(0, 0, 452, clientTop()));
    QCOMPARE(m_form->size(), QSize(6780 / 15, 5745 / 15 + clientTop()));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // On the screen, the client area starts at left 1140, top 1695.
    QCOMPARE(m_form->mapToGlobal(QPoint(0, clientTop())), QPoint(1140 / 15, 1695 / 15));
    for (const Control &c : controls) {
        auto *widget = m_form->findChild<QWidget *>(c.name);
        QVERIFY2(widget, c.name);
        const QRect expected =
            inTheClientArea(QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
        if (c.growsToFitText) {
            auto *label = qobject_cast<QLabel *>(widget);
            QVERIFY(label->wordWrap());
            QCOMPARE(widget->pos(), expected.topLeft());
            QCOMPARE(widget->width(), expected.width());
            QCOMPARE(widget->height(), label->heightForWidth(expected.width()));
        } else {
            QCOMPARE(widget->geometry(), expected);
        }
    }
    // The note of the name label wraps onto a line of its own.
    auto *label4 = m_form->findChild<QLabel *>("Label4");
    QVERIFY(label4->height() >= 2 * QFontMetrics(label4->font()).height());
}

void TestForm1::fontsAndTexts()
{
    // The face and the sizes with each Japanese face: test_form1_fonts.
    const QString face = QFontInfo(m_form->font()).family();
    for (const Control &c : controls) {
        const QFont font = m_form->findChild<QWidget *>(c.name)->font();
        QCOMPARE(QFontInfo(font).family(), face);
        QCOMPARE(font.weight(), QFont::Normal);
    }
    QCOMPARE(m_form->font().pointSizeF(), 9.75);
    QCOMPARE(m_form->windowTitle(), u"tkmMaker"_s);

    // clang-format off
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"Label3", u"TKM自動作成"_s},
        {"Label2", u"正の数・負の数の加法"_s},
        {"Label4", u"ファイル名\u3000\u3000 \u3000\u3000\u3000\u3000\u3000\u3000（拡張子のTKMは要りません）"_s},
        {"Label5", u"問題数（100以下）"_s},
        {"Label6", u"難易度（絶対値の上限）"_s},
    };
    // clang-format on
    for (const auto &t : texts)
        QCOMPARE(m_form->findChild<QLabel *>(t.name)->text(), t.text);
    QCOMPARE(button("MakeTkm")->text(), u"開始(&S)"_s);
    QCOMPARE(button("cmdClear")->text(), u"クリア(&C)"_s);
    QCOMPARE(button("Cancel")->text(), u"終了(&Q)"_s);
}

void TestForm1::scalesWithTheScreen()
{
    // Run once as it is and once with QT_SCALE_FACTOR=2 (see the CMake file):
    // the layout stays the same in pixels and doubles in device pixels.
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    QCOMPARE(m_form->devicePixelRatioF(), scale);
    QCOMPARE(m_form->logicalDpiY(), 96); // so the point sizes keep their pixel sizes
    const QImage image = m_form->grab().toImage();
    QCOMPARE(image.size(), QSize(452, 383 + clientTop()) * scale);
    QCOMPARE(m_form->findChild<QWidget *>("txtName")->geometry(),
             inTheClientArea(QRect(248, 136, 137, 25)));
    QCOMPARE(button("Cancel")->geometry(), inTheClientArea(QRect(296, 328, 81, 33)));
}

void TestForm1::startsEmptyWithTheFocusInTheNameBox()
{
    for (const char *name : {"txtName", "Number", "Nanido"})
        QVERIFY(box(name)->text().isEmpty());
    QVERIFY(m_form->statusTexts().isEmpty());
    QCOMPARE(inkedPixels(*m_form, statusBand()), 0);
    QTRY_VERIFY(box("txtName")->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
    QCOMPARE(box("txtName")->text(), u"abc"_s);
}

void TestForm1::tabCyclesThroughTheSixControls()
{
    QTRY_VERIFY(box("txtName")->hasFocus());
    for (const char *next : {"Number", "Nanido", "MakeTkm", "cmdClear", "Cancel", "txtName"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Cancel"_s);
}

void TestForm1::mnemonicsPressTheButtons_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+S") << u"MakeTkm"_s << int(Qt::Key_S);
    QTest::newRow("Alt+C") << u"cmdClear"_s << int(Qt::Key_C);
    QTest::newRow("Alt+Q") << u"Cancel"_s << int(Qt::Key_Q);
}

void TestForm1::mnemonicsPressTheButtons()
{
    QFETCH(QString, buttonName);
    QFETCH(int, key);
    ButtonSpies spies(*m_form);

    // Pressed the moment the key is, not when an animation ends: the click
    // has happened when the key event returns.
    QTest::keyPress(m_form.get(), Qt::Key(key), Qt::AltModifier);
    for (const char *name : ButtonSpies::buttons)
        QCOMPARE(spies.of(QLatin1StringView(name).toString()).count(), name == buttonName ? 1 : 0);
    QTest::keyRelease(m_form.get(), Qt::Key(key), Qt::AltModifier);
    QVERIFY(!button(qPrintable(buttonName))->isDown());
}

void TestForm1::whatIsTypedRightAfterAltCStays()
{
    // A fast typist clears the last drill and starts the next name at once.
    type("txtName", u"drill1"_s);
    type("Number", u"20"_s);
    QTest::keyClick(m_form.get(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), u"drill2"_s);
    QTest::qWait(200); // longer than the click that Qt's buttons animate
    QCOMPARE(box("txtName")->text(), u"drill2"_s);
    QVERIFY(box("Number")->text().isEmpty());
}

void TestForm1::enterAndEscapePressNothing()
{
    ButtonSpies spies(*m_form);
    for (const char *focus : {"txtName", "Nanido", "MakeTkm", "cmdClear"}) {
        m_form->findChild<QWidget *>(focus)->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTest::qWait(200); // longer than the click that Qt's buttons animate
    for (const char *name : ButtonSpies::buttons)
        QCOMPARE(spies.of(QLatin1StringView(name).toString()).count(), 0);
    QVERIFY(m_form->isVisible());

    // Space, the native key for a focused button, still presses it.
    button("cmdClear")->setFocus();
    QTest::keyClick(button("cmdClear"), Qt::Key_Space);
    QTRY_COMPARE(spies.of(u"cmdClear"_s).count(), 1);
}

void TestForm1::startWritesTheFileAndShowsThreeLines()
{
    type("txtName", u"drill1"_s);
    type("Number", u"20"_s);
    type("Nanido", u"9"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);

    QFile file(u"drill1.tkm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), 180);
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"drill1.tkm (20題)を作成しました。"_s,
                          u"続けて作成するときは［クリア］をクリックしてください。"_s,
                          u"終わるときは［終了］をクリックしてください。"_s}));
    QVERIFY(inkedPixels(*m_form, statusBand()) > 0);
    // The boxes keep what was typed.
    QCOMPARE(box("Number")->text(), u"20"_s);
}

void TestForm1::clearEmptiesTheBoxesAndTheStatusArea()
{
    type("txtName", u"drill1"_s);
    type("Number", u"3"_s);
    type("Nanido", u"5"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);
    QVERIFY(!m_form->statusTexts().isEmpty());

    QTest::mouseClick(button("cmdClear"), Qt::LeftButton);
    for (const char *name : {"txtName", "Number", "Nanido"})
        QVERIFY(box(name)->text().isEmpty());
    QVERIFY(m_form->statusTexts().isEmpty());
    QCOMPARE(inkedPixels(*m_form, statusBand()), 0);
    QTRY_VERIFY(box("txtName")->hasFocus());
    QVERIFY(QFile::exists(u"drill1.tkm"_s));
}

void TestForm1::fullWidthDigitsCountAsDigits()
{
    // Pasted, and committed by an input method that sends them anyway.
    type("txtName", u"zenkaku"_s);
    QGuiApplication::clipboard()->setText(u"２０"_s);
    box("Number")->setFocus();
    QTest::keyClick(box("Number"), Qt::Key_V, Qt::ControlModifier);
    box("Nanido")->setFocus();
    commitText(box("Nanido"), u"９"_s);
    QCOMPARE(box("Number")->text(), u"２０"_s);
    QCOMPARE(box("Nanido")->text(), u"９"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);

    QCOMPARE(m_form->statusTexts().value(0), u"zenkaku.tkm (20題)を作成しました。"_s);
    QFile file(u"zenkaku.tkm"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), 20 + 8 * 20);
}

void TestForm1::japaneseNamesFromTheInputMethod()
{
    QLineEdit *name = box("txtName");
    name->setFocus();
    // A conversion in progress, then the accepted text.
    QInputMethodEvent preedit(u"さんすう"_s, {});
    QApplication::sendEvent(name, &preedit);
    commitText(name, u"算数ドリル"_s);
    QCOMPARE(name->text(), u"算数ドリル"_s);

    type("Number", u"2"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);
    QVERIFY(QFile::exists(u"算数ドリル.tkm"_s));
    QCOMPARE(m_form->statusTexts().value(0), u"算数ドリル.tkm (2題)を作成しました。"_s);
}

void TestForm1::onlyTheNameBoxTakesCompositions_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("composes");
    QTest::newRow("txtName") << u"txtName"_s << true;
    QTest::newRow("Number") << u"Number"_s << false;
    QTest::newRow("Nanido") << u"Nanido"_s << false;
}

void TestForm1::onlyTheNameBoxTakesCompositions()
{
    QFETCH(QString, boxName);
    QFETCH(bool, composes);
    QLineEdit *edit = box(qPrintable(boxName));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // What the platform's input context asks of the focus object before it
    // routes keys to the input method.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), composes);
    QVERIFY(query.value(Qt::ImHints).isValid()); // the other answers still come

    // A composition in progress shows in the box, or not at all.
    const QImage before = edit->grab().toImage();
    QInputMethodEvent preedit(u"にじゅう"_s, {});
    QApplication::sendEvent(edit, &preedit);
    QCOMPARE(edit->grab().toImage() != before, composes);
    QVERIFY(edit->text().isEmpty());

    // Keys typed go straight in.
    QTest::keyClicks(edit, u"-3"_s);
    QVERIFY(edit->text().endsWith(u"-3"_s));
}

void TestForm1::aLongNameIsShortenedOnScreenOnly()
{
    const QString name = QString(60, u'長') + QString(60, u'x');
    box("txtName")->setText(name);
    type("Number", u"3"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);

    QVERIFY(QFile::exists(name + u".tkm"_s));
    const QString line = name + u".tkm (3題)を作成しました。"_s;
    QCOMPARE(m_form->statusTexts().value(0), line);

    auto *area = m_form->findChild<StatusArea *>();
    QVERIFY(area);
    const QFontMetricsF metrics(m_form->font());
    const StatusArea::Layout layout = area->layout(metrics, m_form->width());
    QCOMPARE(layout.rows.size(), 3);
    const QString shown = layout.rows[0].text;
    QVERIFY2(shown.startsWith(u"長長長"_s) && shown.contains(u'…') &&
                 shown.endsWith(u"xxx.tkm (3題)を作成しました。"_s),
             qPrintable(shown));
    QVERIFY(!layout.cut);

    // Painted so, the line ends inside the window, where the whole name
    // would run off it.
    const QRect firstLine(0, clientTop() + 4000 / 15, m_form->width(), 250 / 15);
    QVERIFY(inkedPixels(*m_form, firstLine.adjusted(m_form->width() - 2 * 1000 / 15, 0, 0, 0)) > 0);
    QVERIFY(1000 / 15.0 + metrics.horizontalAdvance(shown) <= m_form->width());
}

void TestForm1::statusLinesShortenOnlyWhatDoesNotFit_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows"); // "…" where a row is shortened
    QTest::addColumn<bool>("cut");
    const QString longName = QString(80, u'a') + u".tkm"_s;
    const QString longReason =
        u"2 行目: コードページ 932（シフトJIS）の文字だけでできた行が必要です。"_s;
    // clang-format off
    QTest::newRow("a name of 13 kanji that fits")
        << QStringList{u"正負の数の加法練習プリント.tkm (20題)を作成しました。"_s}
        << u"正負の数の加法練習プリント.tkm"_s
        << QStringList{u"正負の数の加法練習プリント.tkm (20題)を作成しました。"_s} << false;
    QTest::newRow("a long name") << QStringList{longName + u" (20題)を作成しました。"_s} << longName
        << QStringList{u"…aaa.tkm (20題)を作成しました。"_s} << false;
    QTest::newRow("a long reason onto the free row")
        << QStringList{u"x.tkm は開けませんでした。"_s, longReason} << u"x.tkm"_s
        << QStringList{u"x.tkm は開けませんでした。"_s, u"2 行目: コードページ …"_s, u"…必要です。"_s}
        << false;
    QTest::newRow("a long reason, the line after it moved down")
        << QStringList{longReason, u"前のファイルはそのまま残っています。"_s} << QString()
        << QStringList{u"2 行目: コードページ …"_s, u"…必要です。"_s, u"前のファイルはそのまま残っています。"_s}
        << false;
    QTest::newRow("a long reason with no row free")
        << QStringList{u"x.tkm (5題)を作成できませんでした。"_s, longReason + longReason,
                       u"前のファイルはそのまま残っています。"_s} << u"x.tkm"_s
        << QStringList{u"x.tkm (5題)を作成できませんでした。"_s, u"2 行目: …"_s,
                       u"前のファイルはそのまま残っています。"_s} << true;
    QTest::newRow("a long line without the name is not shortened")
        << QStringList{QString(20, u'b')} << longName << QStringList{QString(20, u'b')} << false;
    // clang-format on
}

void TestForm1::statusLinesShortenOnlyWhatDoesNotFit()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(bool, cut);
    QWidget window;
    window.resize(452, 383);
    window.setFont(m_form->font());
    StatusArea area(&window, QRect(0, 266, 452, 62), 250 / 15.0);
    for (qsizetype i = 0; i < lines.size(); ++i)
        area.addLine(QPointF(1000 / 15.0, (4000 + 250 * i) / 15.0), lines[i], name);
    QCOMPARE(area.texts(), lines);

    const QFontMetricsF metrics(window.font());
    const StatusArea::Layout layout = area.layout(metrics, window.width());
    QStringList shown;
    for (qsizetype i = 0; i < layout.rows.size(); ++i) {
        const StatusArea::Row &row = layout.rows[i];
        shown << row.text;
        // One row a step, each ending inside the window.
        QCOMPARE(row.position, QPointF(1000 / 15.0, (4000 + 250 * i) / 15.0));
        QVERIFY2(row.position.x() + metrics.horizontalAdvance(row.text) <= window.width(),
                 qPrintable(row.text));
    }
    QCOMPARE(layout.cut, cut);
    QCOMPARE(shown.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // "…" in the expected row stands for what the layout may shorten or
        // carry to the next row; the rest must be there.
        const QStringList parts = rows[i].split(u'…');
        QVERIFY2(shown[i].startsWith(parts.first()) && shown[i].endsWith(parts.last()),
                 qPrintable(shown[i] + u" / "_s + rows[i]));
        if (parts.size() == 1)
            QCOMPARE(shown[i], rows[i]);
    }
    // What is wrapped is all there, row after row.
    if (!cut && lines.size() < rows.size())
        QCOMPARE(shown.join(QString()).remove(u' '), lines.join(QString()).remove(u' '));
}

void TestForm1::boxesAreAnnouncedWithTheirLabels()
{
    // clang-format off
    const struct {
        const char *label;
        const char *box;
        QString name;
    } pairs[] = {
        {"Label4", "txtName", u"ファイル名 （拡張子のTKMは要りません）"_s},
        {"Label5", "Number", u"問題数（100以下）"_s},
        {"Label6", "Nanido", u"難易度（絶対値の上限）"_s},
    };
    // clang-format on
    for (const auto &pair : pairs) {
        auto *label = m_form->findChild<QLabel *>(pair.label);
        QCOMPARE(label->buddy(), box(pair.box));
        QVERIFY(!label->text().contains(u'&')); // no mnemonic was added
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box(pair.box));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), pair.name);
    }
}

void TestForm1::aFailedRunShowsWhyAndTheWindowGoesOn()
{
    type("txtName", u"missing/drill1"_s);
    type("Number", u"5"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"missing/drill1.tkm (5題)を作成できませんでした。"_s,
                          u"フォルダ「missing」が見つかりません。"_s}));
    QVERIFY(inkedPixels(*m_form, statusBand()) > 0);

    box("txtName")->clear();
    type("txtName", u"drill1"_s);
    QTest::mouseClick(button("MakeTkm"), Qt::LeftButton);
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (5題)を作成しました。"_s);
    QVERIFY(QFile::exists(u"drill1.tkm"_s));
}

void TestForm1::aSaveThatWaitsForAColleaguesKeepsTheWindowAnswering()
{
    // A colleague's save is writing drill1.tkm over as 開始 replaces it: the
    // save waits for it, and the window's events go through meanwhile (here
    // the one that lets the colleague's save end, after which this one
    // saves its drill).
    QVERIFY(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill\r\n"));
    ColleaguesSave colleague(u"drill1.tkm"_s);
    QVERIFY(colleague.holds());
    type("txtName", u"drill1"_s);
    type("Number", u"20"_s);
    type("Nanido", u"9"_s);
    bool answered = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        answered = true;
        colleague.release();
    });
    button("MakeTkm")->click(); // no event goes through before the save begins
    QVERIFY(answered);
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (20題)を作成しました。"_s);
    QCOMPARE(TempWorkDir::read(u"drill1.tkm"_s).count("\r\n"), 180);
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"

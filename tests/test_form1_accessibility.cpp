// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as assistive technology sees it, through Qt's
// accessibility interfaces (what the AT-SPI bridge reads and sends): a
// window named by its title, the buttons by their plain captions, and the
// status area a status bar whose text is the lines shown and which announces
// every change.

#include "form1.h"

#include "tempworkdir.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Qt::StringLiterals;

namespace {

// The defaults let an event without text be written as just its type, {QAccessible::NameChanged},
// and the defaulted comparison lets a whole list of events be checked in one QCOMPARE.
struct Announcement
{
    QAccessible::Event type;
    QString text = {}; // inserted or removed; empty for other events
    int position = -1; // where; -1 for other events
    bool operator==(const Announcement &) const = default;
};

// The events sent about the status area while a handler is installed.
QList<Announcement> announcements;

// QAccessible takes a plain function as its handler, so the events go into the file-wide list.
// Events of other objects, such as the text fields that fill() sets, arrive here too and are
// dropped by the role of their source.
void recordStatusEvents(QAccessibleEvent *event)
{
    QAccessibleInterface *source = event->accessibleInterface();
    if (!source || source->role() != QAccessible::StatusBar)
        return;
    Announcement announcement{event->type()};
    if (event->type() == QAccessible::TextInserted) {
        // The type of the event tells its class, which makes the static_cast valid. It must stay
        // behind the check of the type.
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        announcement.text = inserted->textInserted();
        announcement.position = inserted->changePosition();
    } else if (event->type() == QAccessible::TextRemoved) {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        announcement.text = removed->textRemoved();
        announcement.position = removed->changePosition();
    }
    announcements.append(announcement);
}

// Gives the first child with the role of a status bar, or nullptr if there is none, so callers
// check the result before using it.
QAccessibleInterface *statusBarOf(QAccessibleInterface *window)
{
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::StatusBar)
            return window->child(i);
    return nullptr;
}

// The three lines after a successful run of drill1 with three problems. The last test splits this
// text at the newlines to work out where each line is inserted.
const QString created = u"drill1.tkm (3題)を作成しました。\n"
                        u"続けて作成するときは［クリア］をクリックしてください。\n"
                        u"終わるときは［終了］をクリックしてください。"_s;

// QCOMPARE finds this through the namespace of Announcement and prints differing events with it.
// The string comes from QTest::toString because QTest frees it with delete[].
char *toString(const Announcement &a)
{
    return QTest::toString(
        u"event 0x%1 \"%2\" at %3"_s.arg(int(a.type), 0, 16).arg(a.text).arg(a.position));
}

} // namespace

class TestForm1Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theWindowIsAWindowNamedByItsTitle();
    void buttonsHavePlainNamesAndPress_data();
    void buttonsHavePlainNamesAndPress();
    void theStatusAreaReadsTheLinesShown_data();
    void theStatusAreaReadsTheLinesShown();
    void everyChangeOfTheStatusIsAnnounced();

private:
    void fill(const QString &name, const QString &count)
    {
        m_form->findChild<QLineEdit *>("txtName")->setText(name);
        m_form->findChild<QLineEdit *>("Number")->setText(count);
        m_form->findChild<QLineEdit *>("Nanido")->setText(u"9"_s);
    }
    // Presses a button through its accessible action, as a screen reader
    // does, and waits for the click that the button animates.
    void press(const char *buttonName)
    {
        auto *button = m_form->findChild<QPushButton *>(buttonName);
        // The spy has to exist before the action, or a click could go uncounted.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        // If the wait runs out, this returns from press() alone and the test function would go on.
        // That is why callers check QTest::currentTestFailed() after each press.
        QTRY_COMPARE(clicked.count(), 1);
    }

    // Declared before the form, so that the form is destroyed first even without cleanup().
    std::unique_ptr<TempWorkDir> m_workDir;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Accessibility::initTestCase()
{
    // Qt hands events to an update handler only while assistive technology
    // is listening, which a platform's own bridge finds out (AT-SPI on
    // Linux); the offscreen platform has none, so the test says so itself,
    // as Qt's own accessibility tests do.
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestForm1Accessibility::init()
{
    m_workDir = std::make_unique<TempWorkDir>();
    QVERIFY(m_workDir->isValid());
    m_form = std::make_unique<Form1>();
    m_form->show();
    // The window must be active before a test starts, since one of them checks the active state
    // that the interface reports.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// Runs after a failed test too. The handler goes first, so that closing the window records
// nothing, and the shared list is emptied for the next test.
void TestForm1Accessibility::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    announcements.clear();
    m_form.reset();
    m_workDir.reset();
}

void TestForm1Accessibility::theWindowIsAWindowNamedByItsTitle()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), u"tkmMaker"_s);
    QVERIFY(window->state().active);

    // The menu bar, the controls and the status area, each once, each
    // knowing its parent.
    QCOMPARE(window->childCount(), 13);
    QCOMPARE(window->child(0)->role(), QAccessible::MenuBar);
    QAccessibleInterface *status = statusBarOf(window);
    QVERIFY(status);
    // With 13 children the status area is the last one, at index 12, as the menu bar is the first,
    // at index 0.
    QCOMPARE(window->indexOfChild(status), 12);
    QCOMPARE(status->parent(), window);
    for (int i = 0; i < window->childCount(); ++i)
        QCOMPARE(window->indexOfChild(window->child(i)), i);
    // Where the lines are drawn, between the boxes and the buttons.
    const int top = m_form->findChild<QWidget *>(u"menuBar"_s)->height();
    // Accessible rectangles are in screen coordinates, hence mapToGlobal. The area starts 267
    // pixels below the menu bar and is 328 - 267 = 61 pixels high; adding the bar's height keeps
    // the check independent of the style.
    QCOMPARE(status->rect(),
             QRect(m_form->mapToGlobal(QPoint(0, top + 267)), QSize(452, 328 - 267)));
    QVERIFY(status->state().readOnly);
}

void TestForm1Accessibility::buttonsHavePlainNamesAndPress_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("keyBinding");
    // The caption carries its mnemonic as "(&S)". The accessible name must lose the whole bracket,
    // not just the "&", and the letter must come back as the key binding.
    QTest::newRow("MakeTkm") << u"MakeTkm"_s << u"開始(&S)"_s << u"開始"_s << u"Alt+S"_s;
    QTest::newRow("cmdClear") << u"cmdClear"_s << u"クリア(&C)"_s << u"クリア"_s << u"Alt+C"_s;
    QTest::newRow("Cancel") << u"Cancel"_s << u"終了(&Q)"_s << u"終了"_s << u"Alt+Q"_s;
}

void TestForm1Accessibility::buttonsHavePlainNamesAndPress()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QString, keyBinding);
    auto *button = m_form->findChild<QPushButton *>(buttonName);
    QCOMPARE(button->text(), caption);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList(keyBinding));
}

void TestForm1Accessibility::theStatusAreaReadsTheLinesShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lines");
    QTest::newRow("created") << u"drill1"_s << created;
    // The folder "missing" does not exist in the fresh working folder, so this run fails and the
    // status area has to read out the reason as well.
    QTest::newRow("not written") << u"missing/drill1"_s
                                 << u"missing/drill1.tkm (3題)を作成できませんでした。\n"
                                    u"フォルダ「missing」が見つかりません。"_s;
}

void TestForm1Accessibility::theStatusAreaReadsTheLinesShown()
{
    QFETCH(QString, name);
    QFETCH(QString, lines);
    // Fetched once and read before the run, after it and after clearing, so the same interface has
    // to follow the status as it changes.
    QAccessibleInterface *status = statusBarOf(QAccessible::queryAccessibleInterface(m_form.get()));
    QVERIFY(status);
    QVERIFY(status->text(QAccessible::Name).isEmpty());

    fill(name, u"3"_s);
    press("MakeTkm");
    QVERIFY(!QTest::currentTestFailed());
    // True for the first row and false for the second, where a drill must not turn up in the
    // working folder instead of the missing one.
    QCOMPARE(QFile::exists(u"drill1.tkm"_s), name == u"drill1"_s);

    QCOMPARE(m_form->statusTexts().join(u'\n'), lines);
    QCOMPARE(status->text(QAccessible::Name), lines);
    QAccessibleTextInterface *text = status->textInterface();
    QVERIFY(text);
    // The count includes the newlines between the lines, so it must equal the length of the joined
    // text.
    QCOMPARE(text->characterCount(), lines.size());
    QCOMPARE(text->text(0, text->characterCount()), lines);

    press("cmdClear");
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(status->text(QAccessible::Name).isEmpty());
    // The text interface fetched before the clearing must report the empty text too.
    QCOMPARE(text->characterCount(), 0);
}

void TestForm1Accessibility::everyChangeOfTheStatusIsAnnounced()
{
    // Installed after init() has shown the window, so the list starts with the events of this run.
    QAccessible::installUpdateHandler(recordStatusEvents);
    fill(u"drill1"_s, u"3"_s);
    press("MakeTkm");
    QVERIFY(!QTest::currentTestFailed());

    const QStringList lines = created.split(u'\n');
    // A further line is inserted together with the newline before it, so its position is the end
    // of the text so far. Here the first line has 23 characters and the second 27, which gives 23
    // and 23 + 1 + 27 = 51.
    const int second = int(lines[0].size());
    const int third = second + 1 + int(lines[1].size());
    const QString working = u"drill1.tkm (3題)を作成中"_s;
    // Each change of the text is followed by a change of the name, because the name is that same
    // text. The line shown during the work is removed before the result comes in, line by line.
    const QList<Announcement> run = {
        {QAccessible::NameChanged}, // the status cleared, nothing shown yet
        {QAccessible::TextInserted, working, 0},
        {QAccessible::NameChanged},
        {QAccessible::TextRemoved, working, 0},
        {QAccessible::NameChanged},
        {QAccessible::TextInserted, lines[0], 0},
        {QAccessible::NameChanged},
        {QAccessible::TextInserted, u'\n' + lines[1], second},
        {QAccessible::NameChanged},
        {QAccessible::TextInserted, u'\n' + lines[2], third},
        {QAccessible::NameChanged},
    };
    QCOMPARE(announcements, run);

    // Without this the events of the run would stand before those of the clearing.
    announcements.clear();
    press("cmdClear");
    QVERIFY(!QTest::currentTestFailed());
    // Clearing takes the three lines away as one removal from position 0, not line by line.
    const QList<Announcement> cleared = {
        {QAccessible::TextRemoved, created, 0},
        {QAccessible::NameChanged},
    };
    QCOMPARE(announcements, cleared);
}

QTEST_MAIN(TestForm1Accessibility)
#include "test_form1_accessibility.moc"

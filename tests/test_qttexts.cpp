// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts as the window shows them, in Japanese whatever the locale
// (the test runs with LANG=C.UTF-8 on Linux): the text boxes' context menu,
// and every dialog that the menus open, through the program's own dialogs,
// each read for English words while it is open.  Opening and closing the
// file dialogs leaves no settings behind.

#include "form1.h"
#include "nativedialogs.h"
#include "qtjapanese.h"
#include "sheetdrill.h"
#include "worksheet.h"

#include "tempworkdir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Words of Qt's dialogs and menus in English, none of which may show.
const QStringList englishWords = {
    u"Open"_s,         u"Cancel"_s,        u"Print"_s,     u"Printer"_s,    u"Properties"_s,
    u"Copies"_s,       u"Collate"_s,       u"Reverse"_s,   u"Options"_s,    u"Page"_s,
    u"Pages"_s,        u"Paper"_s,         u"Portrait"_s,  u"Landscape"_s,  u"Margins"_s,
    u"Orientation"_s,  u"Zoom"_s,          u"Undo"_s,      u"Redo"_s,       u"Cut"_s,
    u"Copy"_s,         u"Paste"_s,         u"Delete"_s,    u"Select All"_s, u"Look in"_s,
    u"File name"_s,    u"Files of type"_s, u"Choose"_s,    u"Directory"_s,  u"Folder"_s,
    u"Back"_s,         u"Forward"_s,       u"Parent"_s,    u"Detail"_s,     u"Name"_s,
    u"Size"_s,         u"Type"_s,          u"Date"_s,      u"Modified"_s,   u"Close"_s,
    u"Preview"_s,      u"Setup"_s,         u"Color"_s,     u"Grayscale"_s,  u"Duplex"_s,
    u"Double Sided"_s, u"Off"_s,           u"Long side"_s, u"Short side"_s, u"First"_s,
    u"Last"_s,         u"Next"_s,          u"Previous"_s,  u"Fit"_s,        u"Width"_s,
    u"Height"_s,       u"Units"_s,         u"Computer"_s,  u"Location"_s,   u"Output"_s,
    u"Range"_s,        u"Current"_s,       u"Selection"_s, u"Advanced"_s,   u"Specify"_s,
};

// The English words of a text, whole words only.
QStringList englishIn(const QString &text)
{
    QStringList found;
    for (const QString &word : englishWords)
        if (text.contains(
                QRegularExpression(u"\\b"_s + QRegularExpression::escape(word) + u"\\b"_s)))
            found << word;
    return found;
}

// Every text of a window that a user reads: its title, the labels, buttons,
// group titles, tool tips and menu items, those of parts that open later
// (the print dialog's options) included.
QStringList textsOf(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QObject *object : window->findChildren<QObject *>()) {
        if (auto *label = qobject_cast<QLabel *>(object))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(object))
            texts << group->title();
        else if (auto *action = qobject_cast<QAction *>(object))
            texts << action->text() << action->toolTip();
        if (auto *widget = qobject_cast<QWidget *>(object))
            texts << widget->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The English that `texts` hold, one line each, for a failure message.
QString englishOf(const QStringList &texts)
{
    QStringList lines;
    for (const QString &text : texts)
        if (const QStringList words = englishIn(text); !words.isEmpty())
            lines << u"「%1」: %2"_s.arg(text, words.join(u", "_s));
    return lines.join(u'\n');
}

// Runs `open`, which opens a modal dialog; once it is up, `read` gets it,
// and then it is closed (if `read` has not closed it).
void whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &read)
{
    QWidget *const before = QApplication::activeModalWidget();
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == before || !dialog->isVisible())
            return;
        timer.stop();
        read(dialog);
        if (auto *modal = qobject_cast<QDialog *>(dialog); modal && modal->isVisible())
            modal->reject();
        else
            dialog->close();
    });
    timer.start();
    open();
}

} // namespace

class TestQtTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theCatalogueIsLoadedWhateverTheLocale();
    void theTextBoxesMenuIsJapanese_data();
    void theTextBoxesMenuIsJapanese();
    void theDialogsOfTheMenusAreJapanese_data();
    void theDialogsOfTheMenusAreJapanese();
    void theFileDialogsLeaveNoSettings();
    void theOpenDialogShowsWholeNamesAndDates();

private:
    QTemporaryDir m_configHome;
    bool m_installed = false;
    std::unique_ptr<TempWorkDir> m_workDir;
    std::unique_ptr<Form1> m_form;
};

void TestQtTexts::initTestCase()
{
    // The settings of every program of the user's, for the file dialogs to
    // write into if they could; before any of Qt's settings is read.
    QVERIFY(m_configHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    m_installed = QtJapanese::install();
}

void TestQtTexts::init()
{
    m_workDir = std::make_unique<TempWorkDir>();
    QVERIFY(m_workDir->isValid());
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestQtTexts::cleanup()
{
    m_form.reset();
    m_workDir.reset();
}

void TestQtTexts::theCatalogueIsLoadedWhateverTheLocale()
{
    QVERIFY2(m_installed,
             qPrintable(u"qtbase_ja.qm in none of "_s + QtJapanese::folders().join(u", "_s)));
    QCOMPARE(QLocale().language(), QLocale::Japanese);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"キャンセル"_s);
    // A text that the catalogue lacks, in the program's own words.
    QCOMPARE(QCoreApplication::translate("QPrintSettingsOutput", "Double Sided Printing"),
             u"両面印刷"_s);
}

void TestQtTexts::theTextBoxesMenuIsJapanese_data()
{
    QTest::addColumn<QString>("box");
    for (const char *box : {"txtName", "Number", "Nanido"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

void TestQtTexts::theTextBoxesMenuIsJapanese()
{
    QFETCH(QString, box);
    auto *edit = m_form->findChild<QLineEdit *>(box);
    edit->setText(u"12"_s);
    edit->selectAll();
    // The menu that a right click opens, read while it is open.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList items;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(u'\t', 0, 0);
    menu->close();

    QVERIFY2(items.size() >= 6, qPrintable(items.join(u", "_s)));
    QVERIFY2(englishOf(items).isEmpty(), qPrintable(englishOf(items)));
    for (const QString &item : items)
        QVERIFY2(item.contains(QRegularExpression(u"[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"_s)),
                 qPrintable(item));
}

void TestQtTexts::theDialogsOfTheMenusAreJapanese_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *dialog :
         {"開く", "保存先のフォルダ", "印刷", "印刷（プリンター）", "PDF に保存", "クラス分を作成",
          "コードから作り直す", "使い方", "バージョン情報"})
        QTest::newRow(dialog) << QString::fromUtf8(dialog);
}

void TestQtTexts::theDialogsOfTheMenusAreJapanese()
{
    QFETCH(QString, dialog);
    NativeDialogs dialogs;
    const DrillContent drill{u"ドリル"_s, u"drill1.tkm"_s, {{5, -2, 3, 1, u"(+5)+(-2) = "_s}}};
#ifdef Q_OS_WIN
    if (dialog == u"印刷（プリンター）")
        QSKIP("The print dialog is the system's own on Windows");
#endif
    std::function<void()> open = [&] {
        dialogs.choosePrint(m_form.get(), {SheetDrill{.content = drill}}, SheetOptions{});
    };
    if (dialog == u"開く")
        open = [&] { dialogs.chooseDrillFile(m_form.get(), QDir::currentPath()); };
    else if (dialog == u"保存先のフォルダ")
        open = [&] { dialogs.chooseFolder(m_form.get(), QDir::currentPath()); };
    else if (dialog == u"印刷（プリンター）")
        open = [&] {
            dialogs.choosePrinter(m_form.get(), Worksheet::pageLayout(SheetOptions::Paper::A4));
        };
    else if (dialog == u"PDF に保存")
        open = [&] { dialogs.choosePdfFile(m_form.get(), QDir::current().filePath(u"d.pdf"_s)); };
    else if (dialog == u"クラス分を作成")
        open = [&] {
            dialogs.chooseVersions(m_form.get(), [](const QString &) { return QString(); });
        };
    else if (dialog == u"コードから作り直す")
        open = [&] { dialogs.chooseCode(m_form.get(), [](const QString &) { return QString(); }); };
    else if (dialog == u"使い方")
        open = [&] { m_form->findChild<QAction *>("actionUsage")->trigger(); };
    else if (dialog == u"バージョン情報")
        open = [&] { m_form->findChild<QAction *>("actionAbout")->trigger(); };

    QStringList texts;
    QString title;
    whileOpen(open, [&](QWidget *shown) {
        title = shown->windowTitle();
        texts = textsOf(shown);
    });

    QVERIFY2(!texts.isEmpty(), qPrintable(dialog));
    QVERIFY2(title.contains(dialog.left(2)), qPrintable(title));
    QVERIFY2(englishOf(texts).isEmpty(), qPrintable(englishOf(texts)));
}

void TestQtTexts::theFileDialogsLeaveNoSettings()
{
    NativeDialogs dialogs;
    QVERIFY(QDir().mkdir(u"class 2"_s));
    // One dialog cancelled, one with a folder chosen: Qt keeps both.
    whileOpen([&] { dialogs.chooseDrillFile(m_form.get(), QDir::currentPath()); },
              [](QWidget *) {});
    QString chosen;
    whileOpen(
        [&] { chosen = dialogs.chooseFolder(m_form.get(), QDir(u"class 2"_s).absolutePath()); },
        [](QWidget *dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
    QVERIFY2(chosen.endsWith(u"class 2"_s), qPrintable(chosen));

    QCOMPARE(TempWorkDir::entries(m_configHome.path()), QStringList());
    QCOMPARE(QSettings(QSettings::UserScope, u"QtProject"_s).allKeys(), QStringList());
}

void TestQtTexts::theOpenDialogShowsWholeNamesAndDates()
{
    const QString name = u"正負の数の加法練習プリント 第1学期 2年3組.tkm"_s;
    QVERIFY(TempWorkDir::write(name, "x"));
    QVERIFY(TempWorkDir::write(u"drill1.tkm"_s, "x"));
    NativeDialogs dialogs;
    QStringList dates;
    bool whole = false;
    whileOpen(
        [&] { dialogs.chooseDrillFile(m_form.get(), QDir::currentPath()); },
        [&](QWidget *dialog) {
            auto *details = dialog->findChild<QTreeView *>(u"treeView"_s);
            QVERIFY(details);
            // The folder's files arrive from another thread, and the
            // columns follow them.
            QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 2);
            const auto columns = [details] {
                const QAbstractItemView *view = details;
                const QHeaderView *header = details->header();
                bool fit = header->length() <= details->viewport()->width();
                QString widths;
                for (int column = 0; column < header->count(); ++column) {
                    fit = fit && header->sectionSize(column) >= view->sizeHintForColumn(column);
                    widths += u"%1 for %2, "_s.arg(header->sectionSize(column))
                                  .arg(view->sizeHintForColumn(column));
                }
                return std::pair<bool, QString>(
                    fit, widths + u"in %1"_s.arg(details->viewport()->width()));
            };
            QTRY_VERIFY2(columns().first, qPrintable(columns().second));
            whole = true;
            for (int row = 0; row < 2; ++row)
                dates << details->model()->index(row, 3, details->rootIndex()).data().toString();
        });
    QVERIFY(whole);
    // 2026/01/13 13:41, whatever the locale.
    for (const QString &date : std::as_const(dates))
        QVERIFY2(date.contains(QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"_s)),
                 qPrintable(date));
}

QTEST_MAIN(TestQtTexts)
#include "test_qttexts.moc"

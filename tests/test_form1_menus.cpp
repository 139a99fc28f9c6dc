// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar above the form: its mnemonics, the folder that the runs write
// into, the no-repeat item, opening a drill and printing the worksheet of the
// drill made or opened last.  The dialogs are a script of answers.

#include "drillcontent.h"
#include "form1.h"
#include "windowdialogs.h"

#include "tempworkdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Answers the dialogs as a test tells it to, and remembers what it was shown.
class ScriptedDialogs : public WindowDialogs
{
public:
    struct Script
    {
        QString folder;    // what the folder dialog answers
        QString drillFile; // what the open dialog answers
        QStringList foldersShown;
        QList<DrillContent> printed;
        QStringList messageTitles;
        QStringList messages;
        QStringList refusals;
        std::optional<QString> folderNotShown; // why showFolder fails, if it does
    };

    explicit ScriptedDialogs(Script &script) : m_script(script) {}

    QString chooseFolder(QWidget *, const QString &) override { return m_script.folder; }
    QString chooseDrillFile(QWidget *, const QString &) override { return m_script.drillFile; }
    std::optional<QString> showFolder(const QString &folder) override
    {
        m_script.foldersShown << folder;
        return m_script.folderNotShown;
    }
    void printPreview(QWidget *, const DrillContent &drill) override { m_script.printed << drill; }
    void showMessage(QWidget *, const QString &title, const QString &text) override
    {
        m_script.messageTitles << title;
        m_script.messages << text;
    }
    void showRefusal(QWidget *, const QString &, const QString &text) override
    {
        m_script.refusals << text;
    }

private:
    Script &m_script;
};

// The letter after "&" in a caption, upper case.
QChar mnemonic(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

} // namespace

class TestForm1Menus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusHaveMnemonicsOfTheirOwn();
    void altFOpensTheFileMenuAndAltSStillStarts();
    void aChosenFolderTakesTheNextRuns();
    void showFolderOpensTheFolderTheRunsWriteInto();
    void theNoRepeatItemGivesDistinctPairsOrRefuses();
    void printGivesTheWorksheetOfTheLastDrillMade();
    void openReadsADrillToPrintAndRefusesABadOne();
    void helpAndVersion();

private:
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(name); }
    void run(const QString &name, const QString &count, const QString &difficulty)
    {
        m_form->findChild<QLineEdit *>("txtName")->setText(name);
        m_form->findChild<QLineEdit *>("Number")->setText(count);
        m_form->findChild<QLineEdit *>("Nanido")->setText(difficulty);
        m_form->findChild<QPushButton *>("MakeTkm")->click();
    }

    std::unique_ptr<TempWorkDir> m_workDir;
    ScriptedDialogs::Script m_script;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Menus::init()
{
    m_workDir = std::make_unique<TempWorkDir>();
    QVERIFY(m_workDir->isValid());
    m_script = {};
    m_form = std::make_unique<Form1>(std::make_unique<ScriptedDialogs>(m_script));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1Menus::cleanup()
{
    m_form.reset();
    m_workDir.reset();
}

void TestForm1Menus::menusHaveMnemonicsOfTheirOwn()
{
    auto *bar = m_form->findChild<QMenuBar *>("menuBar");
    QVERIFY(bar);
    QStringList titles;
    QList<QChar> barKeys;
    for (QAction *menu : bar->actions()) {
        titles << menu->text();
        barKeys << mnemonic(menu->text());
        // Within a menu no two items share a letter.
        QSet<QChar> itemKeys;
        for (QAction *item : menu->menu()->actions()) {
            if (item->isSeparator() || mnemonic(item->text()).isNull())
                continue;
            QVERIFY2(!itemKeys.contains(mnemonic(item->text())), qPrintable(item->text()));
            itemKeys << mnemonic(item->text());
        }
    }
    QCOMPARE(titles, QStringList({u"ファイル(&F)"_s, u"オプション(&O)"_s, u"ヘルプ(&H)"_s}));
    // The form's buttons keep S, C and Q.
    for (QChar key : barKeys)
        QVERIFY(!QStringView(u"SCQ").contains(key));
    QCOMPARE(QList<QChar>({u'F', u'O', u'H'}), barKeys);
}

void TestForm1Menus::altFOpensTheFileMenuAndAltSStillStarts()
{
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->actions().value(0), action("actionOpen"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QSignalSpy started(m_form->findChild<QPushButton *>("MakeTkm"), &QPushButton::clicked);
    m_form->activateWindow();
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(started.count(), 1);
}

void TestForm1Menus::aChosenFolderTakesTheNextRuns()
{
    QVERIFY(QDir().mkdir(u"class 2"_s));
    m_script.folder = QDir(u"class 2"_s).absolutePath();
    action("actionFolder")->trigger();
    QCOMPARE(m_form->windowTitle(), u"tkmMaker - "_s + QDir::toNativeSeparators(m_script.folder));

    // The name as typed, relative to the chosen folder.
    run(u"drill1"_s, u"3"_s, u"9"_s);
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (3題)を作成しました。"_s);
    QCOMPARE(TempWorkDir::entries(m_script.folder), QStringList{u"drill1.tkm"_s});
    QCOMPARE(TempWorkDir::entries(m_workDir->path()), QStringList{u"class 2"_s});

    // A cancelled dialog changes nothing.
    m_script.folder.clear();
    action("actionFolder")->trigger();
    QCOMPARE(QDir::current(), QDir(m_workDir->path() + u"/class 2"_s));
}

void TestForm1Menus::showFolderOpensTheFolderTheRunsWriteInto()
{
    QCOMPARE(action("actionShowFolder")->text(), u"保存先を開く(&E)"_s);
    action("actionShowFolder")->trigger();
    QCOMPARE(m_script.foldersShown, QStringList{QDir::currentPath()});
    QVERIFY(m_form->statusTexts().isEmpty());

    // Where the desktop cannot open it, the status area says so, and why.
    m_script.folderNotShown = u"フォルダを開くプログラムが見つかりません。"_s;
    action("actionShowFolder")->trigger();
    QCOMPARE(m_form->statusTexts(), QStringList({u"保存先のフォルダを開けませんでした。"_s,
                                                 u"フォルダを開くプログラムが見つかりません。"_s}));
}

void TestForm1Menus::theNoRepeatItemGivesDistinctPairsOrRefuses()
{
    QAction *distinct = action("actionDistinct");
    QVERIFY(distinct->isCheckable());
    QVERIFY(!distinct->isChecked());
    distinct->setChecked(true);

    run(u"ones"_s, u"5"_s, u"1"_s);
    QCOMPARE(m_form->statusTexts(), QStringList({u"難易度 1 で作れる違う問題は 4 題までです。"_s,
                                                 u"問題数を 4 以下にしてください。"_s,
                                                 u"ファイルは作成していません。"_s}));
    QVERIFY(!QFile::exists(u"ones.tkm"_s));

    run(u"ones"_s, u"4"_s, u"1"_s);
    const QList<QByteArray> lines = TempWorkDir::read(u"ones.tkm"_s).split('\n');
    QSet<QByteArray> questions;
    for (qsizetype at = 21; at < lines.size(); at += 8)
        questions << lines[at];
    QCOMPARE(questions.size(), 4);
}

void TestForm1Menus::printGivesTheWorksheetOfTheLastDrillMade()
{
    QVERIFY(!action("actionPrint")->isEnabled()); // nothing made or opened yet
    run(u"drill1"_s, u"7"_s, u"9"_s);
    QVERIFY(action("actionPrint")->isEnabled());
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.size(), 1);
    const DrillContent &drill = m_script.printed.first();
    QCOMPARE(drill.fileName, u"drill1.tkm"_s);
    QCOMPARE(drill.problems.size(), 7);

    // Its problems are those of the file, in order.
    const QList<QByteArray> lines = TempWorkDir::read(u"drill1.tkm"_s).split('\n');
    for (int i = 0; i < 7; ++i)
        QCOMPARE(drill.problems[i].question.toLatin1() + '\r', lines[21 + 8 * i]);

    // A failed run leaves the last drill made to print.
    run(u"nowhere/drill2"_s, u"3"_s, u"9"_s);
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().fileName, u"drill1.tkm"_s);
}

void TestForm1Menus::openReadsADrillToPrintAndRefusesABadOne()
{
    run(u"made"_s, u"2"_s, u"9"_s);
    QVERIFY(QDir().mkdir(u"old"_s));
    QVERIFY(QFile::copy(u"made.tkm"_s, u"old/opened.tkm"_s));
    run(u"made"_s, u"5"_s, u"9"_s);

    m_script.drillFile = QDir(u"old/opened.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"opened.tkm (2題)を開きました。"_s,
                          u"印刷するときは［ファイル］の［印刷］を選んでください。"_s}));
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().fileName, u"opened.tkm"_s);
    QCOMPARE(m_script.printed.last().problems.size(), 2);

    // A file that is not a drill is refused with the reader's reason, and
    // what could be printed before still can.
    QVERIFY(TempWorkDir::write(u"notes.tkm"_s, "a teacher's notes\r\n"));
    m_script.drillFile = QDir(u"notes.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    const QStringList status = m_form->statusTexts();
    QCOMPARE(status.size(), 2);
    QCOMPARE(status[0], u"notes.tkm は開けませんでした。"_s);
    QVERIFY2(status[1].contains(QRegularExpression(u"^1 行目"_s)), qPrintable(status[1]));
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().fileName, u"opened.tkm"_s);
    QVERIFY(m_script.refusals.isEmpty()); // the reason shows whole in the status area

    // A reason longer than the status area holds is also read whole in a box
    // (here with letters large enough for the reader's longest reason, of a
    // header line, to need more than the two rows that the area has free).
    QFont large = m_form->font();
    large.setPointSizeF(14);
    m_form->setFont(large);
    QList<QByteArray> lines = TempWorkDir::read(u"made.tkm"_s).split('\n');
    lines[15] = "x\r";
    QVERIFY(TempWorkDir::write(u"changed.tkm"_s, lines.join('\n')));
    m_script.drillFile = QDir(u"changed.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), u"changed.tkm は開けませんでした。"_s);
    QVERIFY2(m_form->statusTexts().value(1).startsWith(u"16 行目: ヘッダーの 16 行目「"_s),
             qPrintable(m_form->statusTexts().value(1)));
    QCOMPARE(m_script.refusals, QStringList(m_form->statusTexts().join(u'\n')));

    // Cancelled: nothing happens.
    const QStringList shown = m_form->statusTexts();
    m_script.drillFile.clear();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts(), shown);
    QCOMPARE(m_script.refusals.size(), 1);
}

void TestForm1Menus::helpAndVersion()
{
    QCoreApplication::setApplicationVersion(u"9.8.7"_s);
    action("actionUsage")->trigger();
    action("actionAbout")->trigger();
    QCOMPARE(m_script.messageTitles, QStringList({u"使い方"_s, u"バージョン情報"_s}));
    for (const QString &word : {u"ファイル名"_s, u"問題数"_s, u"難易度"_s, u"保存先のフォルダ"_s,
                                u"印刷"_s, u"同じ問題を出さない"_s})
        QVERIFY2(m_script.messages[0].contains(word), qPrintable(word));
    const QStringList aboutWords = {u"tkmMaker 9.8.7"_s, u"GPL-3.0-or-later"_s,
                                    u"Qt "_s + QString::fromLatin1(qVersion())};
    for (const QString &word : aboutWords)
        QVERIFY2(m_script.messages[1].contains(word), qPrintable(word));
}

QTEST_MAIN(TestForm1Menus)
#include "test_form1_menus.moc"

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar above the form: its mnemonics, the folder that the runs write
// into, the no-repeat item, opening a drill and printing the worksheet of the
// drill made or opened last.  The dialogs are a script of answers.

#include "drillfilereader.h"
#include "form1.h"
#include "generationrun.h"
#include "kindtexts.h"
#include "printflow.h"
#include "randomsource.h"
#include "sheetdrill.h"
#include "statusarea.h"
#include "windowdialogs.h"
#include "worksheet.h"

#include "faultyfilesystem.h"
#include "pdftools.h"
#include "tempworkdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <new>

using namespace Qt::StringLiterals;

namespace {

// Answers the dialogs as a test tells it to, and remembers what it was shown.
class ScriptedDialogs : public WindowDialogs
{
public:
    // One script serves the whole test: the form's dialogs write into it and the test reads it
    // back. The lists grow with each call and are emptied by the tests or by init, so a second
    // job's entries follow the first's.
    struct Script
    {
        // An empty name stands for a cancelled dialog, here and in drillFile.
        QString folder;    // what the folder dialog answers
        QString drillFile; // what the open dialog answers
        QStringList foldersShown;
        QStringList messageTitles;
        QStringList messages;
        QStringList refusals;
        std::optional<QString> folderNotShown; // why showFolder fails, if it does
        bool confirms = true;                  // what a question answers
        QStringList questions;

        // 印刷: the page of choices answers `choice` (none: closed) and
        // remembers the drills it was shown; the save dialog answers
        // pdfFile; the print dialog is cancelled, or told to print to
        // printToFile, or gives a printer that writes printerPdf.
        std::optional<PrintChoice> choice;
        // One entry for each time the page of choices came up, so last() is the latest worksheet
        // offered and an unchanged size means that the page was not shown.
        QList<QList<SheetDrill>> printed;
        QString pdfFile;
        QStringList suggestedPdfs;
        bool printerCancelled = false;
        QString printToFile;
        QString printerPdf = u"printer.pdf"_s;
        QList<QPageLayout> printerLayouts;
        int stopAt = -1; // the progress's stop is pressed before this page
        QList<int> progress;
        // The memory runs out at this page, or while the drills are measured.
        int outOfMemoryAt = -1;
        bool outOfMemoryMeasuring = false;

        // What the class set's and the code's dialogs are given (none: they
        // are cancelled); the reasons that they showed for a refused text,
        // after which they are cancelled.
        std::optional<QString> versions;
        // The code as typed, then the name of the file to make from it.
        std::optional<std::pair<QString, QString>> code;
        QStringList dialogReasons;
        // A class set's progress: its label, the drills told done, and the
        // stop pressed before this drill.
        QString setLabel;
        QList<int> setProgress;
        int setStopAt = -1;
    };

    // Keeps a reference, not a copy, so a test can change the answers after the form is built. The
    // script has to outlive the dialogs.
    explicit ScriptedDialogs(Script &script) : m_script(script) {}

    QString chooseFolder(QWidget *, const QString &) override { return m_script.folder; }
    QString chooseDrillFile(QWidget *, const QString &) override { return m_script.drillFile; }
    // Calls failed before it returns, so a test can read the status area straight after the
    // trigger.
    void showFolder(QWidget *, const QString &folder,
                    std::function<void(const QString &why)> failed) override
    {
        m_script.foldersShown << folder;
        if (m_script.folderNotShown)
            failed(*m_script.folderNotShown);
    }
    // Kept apart from the refusals, so that a test can tell a text shown for information from one
    // shown for a failure.
    void showMessage(QWidget *, const QString &title, const QString &text) override
    {
        m_script.messageTitles << title;
        m_script.messages << text;
    }
    void showRefusal(QWidget *, const QString &, const QString &text) override
    {
        m_script.refusals << text;
    }
    bool confirm(QWidget *, const QString &, const QString &text) override
    {
        m_script.questions << text;
        return m_script.confirms;
    }
    // Copies the drills out, because the worksheet is only lent for the call and the tests look at
    // them after it.
    std::optional<PrintChoice> choosePrint(QWidget *, const Worksheet &worksheet) override
    {
        QList<SheetDrill> drills;
        for (int i = 0; i < worksheet.drillCount(); ++i)
            drills << worksheet.drill(i);
        m_script.printed << drills;
        return m_script.choice;
    }
    QString choosePdfFile(QWidget *, const QString &suggested) override
    {
        m_script.suggestedPdfs << suggested;
        return m_script.pdfFile;
    }
    std::optional<PrintTarget> choosePrinter(QWidget *, const QPageLayout &layout) override
    {
        // Noted before any answer is given, so a cancelled dialog still shows which layout it was
        // offered.
        m_script.printerLayouts << layout;
        // The three answers exclude one another in this order: cancelling wins over a file, and a
        // file over the writer. A file's target has no device, and a device's target has an empty
        // path.
        if (m_script.printerCancelled)
            return std::nullopt;
        if (!m_script.printToFile.isEmpty())
            return PrintTarget{nullptr, m_script.printToFile};
        // A PDF writer stands for the printer, a paged device as it is.
        auto printer = std::make_unique<QPdfWriter>(m_script.printerPdf);
        printer->setPageLayout(layout);
        return PrintTarget{std::move(printer), {}};
    }
    // Tells the two progresses apart by the label alone. If the program's wording changed and this
    // one did not, the steps of measuring would be counted in the list of pages.
    std::unique_ptr<Progress> showProgress(QWidget *, const QString &label) override
    {
        // The pages painted; not the drills measured before the choice.
        if (label == u"印刷の準備をしています…")
            return std::make_unique<Measuring>(m_script);
        return std::make_unique<ScriptedProgress>(m_script);
    }
    std::unique_ptr<Progress> showSetProgress(QWidget *, const QString &label) override
    {
        m_script.setLabel = label;
        return std::make_unique<SetProgress>(m_script);
    }
    // With no scripted text the empty answer goes back at once, and the refusal is not asked. A
    // text that is refused is noted with its reason, then answered as a cancelled dialog.
    std::optional<QString> chooseVersions(QWidget *, const Refusal &refusal) override
    {
        if (!m_script.versions || checked(refusal, *m_script.versions))
            return m_script.versions;
        return std::nullopt;
    }
    // Only the code is put to the refusal; the file name goes back unchecked, so an unusable name
    // has to be dealt with by the caller.
    std::optional<std::pair<QString, QString>> chooseCode(QWidget *,
                                                          const Refusal &refusal) override
    {
        if (!m_script.code || checked(refusal, m_script.code->first))
            return m_script.code;
        return std::nullopt;
    }

private:
    // An empty reason means that the text is accepted. Any other reason is noted for the test and
    // makes this false.
    bool checked(const Refusal &refusal, const QString &typed)
    {
        const QString why = refusal(typed);
        if (!why.isEmpty())
            m_script.dialogReasons << why;
        return why.isEmpty();
    }

    // Records nothing, so that the script's progress holds painted pages only. Throwing from
    // advance puts the failure inside the loop that measures, where the program has to catch it.
    class Measuring : public Progress
    {
    public:
        explicit Measuring(Script &script) : m_script(script) {}
        bool advance(int, int) override
        {
            if (m_script.outOfMemoryMeasuring)
                throw std::bad_alloc();
            return true;
        }

    private:
        Script &m_script;
    };
    // Notes the step before it throws or stops, so the last entry is the step at which the job
    // ended. With stopAt at 3, the steps 0, 1 and 2 answer true and 3 answers false, which leaves
    // 0, 1, 2, 3 in the list.
    class ScriptedProgress : public Progress
    {
    public:
        explicit ScriptedProgress(Script &script) : m_script(script) {}
        bool advance(int done, int) override
        {
            m_script.progress << done;
            if (done == m_script.outOfMemoryAt)
                throw std::bad_alloc();
            return m_script.stopAt < 0 || done < m_script.stopAt;
        }

    private:
        Script &m_script;
    };

    // The same rule as for pages, counted in drills: with setStopAt at 2 the third call answers
    // false, when two drills are done. A negative setStopAt lets the set run to its end.
    class SetProgress : public Progress
    {
    public:
        explicit SetProgress(Script &script) : m_script(script) {}
        bool advance(int done, int) override
        {
            m_script.setProgress << done;
            return m_script.setStopAt < 0 || done < m_script.setStopAt;
        }

    private:
        Script &m_script;
    };

    Script &m_script;
};

// The letter after "&" in a caption, upper case.
QChar mnemonic(const QString &caption)
{
    // The test on the size keeps a caption that ends in "&" from being read past its end.
    // "ファイル(&F)" gives F, and a caption without a mark gives the null character, which callers
    // must tell from a letter.
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

// The second line of a drill of that kind, as the file has it.
QByteArray titleLineOf(DrillKind kind)
{
    const std::string_view line = KindTexts::headerLine(kind, 2);
    return QByteArray(line.data(), qsizetype(line.size())) + '\r';
}

using PrintChoice = WindowDialogs::PrintChoice;

// poppler-utils, which reads a PDF back, runs on the build machine but not
// under Wine.
constexpr bool pdfToolsRun = TKM_PDF_TOOLS_RUN;

} // namespace

// Makes the parts a metatype, which is how the table of printSavesOnlyWhatWasAskedForAsAPdf_data
// holds its first column.
Q_DECLARE_METATYPE(SheetOptions::Parts)

class TestForm1Menus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test, and before each row of a test with data, and cleanup
    // after it. So every test begins with a new folder, an empty script and a new form.
    void init();
    void cleanup();

    void menusHaveMnemonicsOfTheirOwn();
    void altFOpensTheFileMenuAndAltSStillStarts();
    void aChosenFolderTakesTheNextRuns();
    void showFolderOpensTheFolderTheRunsWriteInto();
    void theNoRepeatItemGivesDistinctPairsOrRefuses();
    void theKindMenuChoosesTheDrillAndItsOptions();
    void aKindsCodeAndClassSetFollowTheKind();
    void printGivesTheWorksheetOfTheLastDrillMade();
    void aMistypedCodeMakesNothing();
    void aClassSetFromTheMenu();
    void aCodeAsksBeforeReplacingAnotherDrill();
    void theStatusAfterACodeShortensItsOwnName();
    void aClassSetThatCannotBeMadeWholeWritesNothing();
    void aClassSetThatStopsPartWaySaysWhatItMade();
    void aClassSetCanBeStoppedBetweenTwoDrills();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row made there. Renaming one without the other would break the pair.
    void printSavesOnlyWhatWasAskedForAsAPdf_data();
    void printSavesOnlyWhatWasAskedForAsAPdf();
    void aPdfThatCannotBeSavedIsReported_data();
    void aPdfThatCannotBeSavedIsReported();
    void printingHasTheSheetsLayoutAndAsksBeforeManyPages();
    void printingToAFileIsSavedSafely();
    void aPdfTooLargeForOneFileIsRefusedBeforeItsNameIsAsked();
    void aPdfThatWouldNotFitOnItsDiskIsRefusedBeforeItIsWritten();
    void printingWithNoPrinterSaysSo();
    void aLongJobCanBeStopped();
    void aJobThatRunsOutOfMemorySaysSo();
    void aNameTheFaceCannotDrawIsSaid();
    void openReadsADrillToPrintAndRefusesABadOne();
    void helpAndVersion();

private:
    // Finds an action by its object name. An unknown name gives null, and the tests use the result
    // unchecked, so a renamed action shows as a crash here rather than as a failed comparison.
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(name); }
    // Goes through the boxes and the button as a user would, so the form's own reading of the
    // texts is part of what is tested. It reports nothing itself: callers read the status area or
    // the files afterwards.
    void run(const QString &name, const QString &count, const QString &difficulty)
    {
        m_form->findChild<QLineEdit *>("txtName")->setText(name);
        m_form->findChild<QLineEdit *>("Number")->setText(count);
        m_form->findChild<QLineEdit *>("Nanido")->setText(difficulty);
        m_form->findChild<QPushButton *>("MakeTkm")->click();
    }

    // The order matters: members are destroyed from the last to the first, so the form and the
    // dialogs in it go before the script that they refer to, and the folder goes last.
    std::unique_ptr<TempWorkDir> m_workDir;
    ScriptedDialogs::Script m_script;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Menus::init()
{
    // This also becomes the current folder, which is why the tests can use bare file names and
    // find the form's files under them.
    m_workDir = std::make_unique<TempWorkDir>();
    QVERIFY(m_workDir->isValid());
    // Assigned in place, so no answer or record of an earlier test is carried into this one.
    m_script = {};
    m_form = std::make_unique<Form1>(std::make_unique<ScriptedDialogs>(m_script));
    m_form->show();
    // The tests of Alt keys need an active window, since shortcuts are matched against the window
    // that has the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1Menus::cleanup()
{
    // The form goes while its folder and the script still exist.
    m_form.reset();
    m_workDir.reset();
}

// Collects the letters of the menu bar and compares them with its captions, with the letters of
// the form's buttons, and, inside each menu, with one another. A letter used twice would make Alt
// only move between the two.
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
        // Every entry of the bar is taken to be a menu; a plain action there would give a null
        // menu.
        for (QAction *item : menu->menu()->actions()) {
            // Items without a letter are passed over, since two of them would otherwise seem to
            // share the null character.
            if (item->isSeparator() || mnemonic(item->text()).isNull())
                continue;
            QVERIFY2(!itemKeys.contains(mnemonic(item->text())), qPrintable(item->text()));
            itemKeys << mnemonic(item->text());
        }
    }
    QCOMPARE(titles,
             QStringList({u"ファイル(&F)"_s, u"種類(&K)"_s, u"オプション(&O)"_s, u"ヘルプ(&H)"_s}));
    // The form's buttons keep S, C and Q.
    for (QChar key : barKeys)
        QVERIFY(!QStringView(u"SCQ").contains(key));
    // The order counts as well, since it is the order of the menus on the bar.
    QCOMPARE(QList<QChar>({u'F', u'K', u'O', u'H'}), barKeys);
    // And within each sub-menu of the options.
    for (const char *name : {"menuTerms", "menuSigns"}) {
        QSet<QChar> itemKeys;
        // No item is passed over here, so a second one without a letter would fail the check: at
        // most one item of each sub-menu may lack it.
        for (QAction *item : m_form->findChild<QMenu *>(name)->actions()) {
            QVERIFY2(!itemKeys.contains(mnemonic(item->text())), qPrintable(item->text()));
            itemKeys << mnemonic(item->text());
        }
    }
}

// Checks both ways that Alt reaches the form: to the menu bar, and past it to a button whose
// letter the menus must leave free.
void TestForm1Menus::altFOpensTheFileMenuAndAltSStillStarts()
{
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier);
    // The popup may come up only after events have been handled, so this waits for it instead of
    // looking once.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->actions().value(0), action("actionOpen"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    // An open popup takes the keys, so Alt+S must not be sent before it has closed.
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // Counts the clicks of the button and not the result of the run, so what the boxes hold does
    // not matter here.
    QSignalSpy started(m_form->findChild<QPushButton *>("MakeTkm"), &QPushButton::clicked);
    m_form->activateWindow();
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(started.count(), 1);
}

void TestForm1Menus::aChosenFolderTakesTheNextRuns()
{
    // A name with a space in it, so a path that is split or quoted wrongly would show.
    QVERIFY(QDir().mkdir(u"class 2"_s));
    m_script.folder = QDir(u"class 2"_s).absolutePath();
    action("actionFolder")->trigger();
    QCOMPARE(m_form->windowTitle(), u"tkmMaker - "_s + QDir::toNativeSeparators(m_script.folder));

    // The name as typed, relative to the chosen folder.
    run(u"drill1"_s, u"3"_s, u"9"_s);
    // value(0) gives an empty text when there is no status, so the comparison fails with a message
    // instead of reading past the end of the list. The same form is used throughout.
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (3題)を作成しました。"_s);
    // The file is in the chosen folder and the next line finds only that folder in the first one,
    // so nothing was written beside it.
    QCOMPARE(TempWorkDir::entries(m_script.folder), QStringList{u"drill1.tkm"_s});
    QCOMPARE(TempWorkDir::entries(m_workDir->path()), QStringList{u"class 2"_s});

    // A cancelled dialog changes nothing.
    m_script.folder.clear();
    action("actionFolder")->trigger();
    // The choice is kept as the current folder of the process, and an empty answer must leave that
    // as it was.
    QCOMPARE(QDir::current(), QDir(m_workDir->path() + u"/class 2"_s));
}

void TestForm1Menus::showFolderOpensTheFolderTheRunsWriteInto()
{
    QCOMPARE(action("actionShowFolder")->text(), u"保存先を開く(&E)"_s);
    action("actionShowFolder")->trigger();
    QCOMPARE(m_script.foldersShown, QStringList{QDir::currentPath()});
    // Success is silent: the desktop shows the folder, and the status area is left alone.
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
    // Set on the action itself, so the runs below have to read the item's state when they start.
    distinct->setChecked(true);

    // One more than the 4 that difficulty 1 allows. The refusal names the limit and what to
    // change, and it comes before any file is made.
    run(u"ones"_s, u"5"_s, u"1"_s);
    QCOMPARE(m_form->statusTexts(), QStringList({u"難易度 1 で作れる違う問題は 4 題までです。"_s,
                                                 u"問題数を 4 以下にしてください。"_s,
                                                 u"ファイルは作成していません。"_s}));
    QVERIFY(!QFile::exists(u"ones.tkm"_s));

    // Exactly the limit is accepted, so all four possible problems have to be in the file.
    run(u"ones"_s, u"4"_s, u"1"_s);
    const QList<QByteArray> lines = TempWorkDir::read(u"ones.tkm"_s).split('\n');
    QSet<QByteArray> questions;
    // The first problem's question is at index 21 and the next ones follow every 8 lines: 21, 29,
    // 37 and 45 for four problems. The loop goes to the end of the file, so nothing may stand at
    // index 53, or it would be counted as a question too.
    for (qsizetype at = 21; at < lines.size(); at += 8)
        questions << lines[at];
    QCOMPARE(questions.size(), 4);
}

// Walks through the kinds in one form, because what is tested is how each choice changes the one
// before: the title line, which options are enabled, and which are set back.
void TestForm1Menus::theKindMenuChoosesTheDrillAndItsOptions()
{
    auto *label2 = m_form->findChild<QLabel *>("Label2");
    // Taken before any change of kind, to compare with after the return to the first one.
    const QFont specified = label2->font();
    auto *terms = m_form->findChild<QMenu *>("menuTerms");
    auto *signs = m_form->findChild<QMenu *>("menuSigns");
    // Nothing chosen: 加法 of two terms, the form as it always was.
    QVERIFY(action("actionKindAddition")->isChecked());
    QCOMPARE(label2->text(), u"正の数・負の数の加法"_s);
    QVERIFY(!terms->isEnabled());
    QVERIFY(signs->isEnabled());
    QVERIFY(action("actionSignsBoth")->isChecked());
    QVERIFY(!action("actionWithZero")->isChecked());

    // Alt+K opens the menu of the kinds, the eight of them.
    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->actions().size(), 8);
    QCOMPARE(QApplication::activePopupWidget()->actions().value(0), action("actionKindAddition"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // 加減: 3 or 4 terms, no choice of signs.
    action("actionSignsSame")->trigger();
    // The signs were set to "same" just before. This kind offers no such choice, so the menu is
    // disabled while it is chosen.
    action("actionKindAddSubBracketed")->trigger();
    QCOMPARE(label2->text(), u"正の数・負の数の加減"_s);
    QVERIFY(terms->isEnabled());
    // Two terms are not possible for this kind, so choosing it also moves the mark to the smallest
    // number that is.
    QVERIFY(action("actionTerms3")->isChecked());
    QVERIFY(!action("actionTerms2")->isEnabled());
    QVERIFY(!signs->isEnabled());
    action("actionTerms4")->trigger();
    action("actionWithZero")->trigger();
    // Thirty problems of four terms, so that 0 has many places in which to turn up.
    run(u"four"_s, u"30"_s, u"9"_s);
    QCOMPARE(m_form->statusTexts().value(0), u"four.tkm (30題)を作成しました。"_s);
    const QList<QByteArray> lines = TempWorkDir::read(u"four.tkm"_s).split('\n');
    // The second line of the file tells its kind.
    QCOMPARE(lines.value(1), titleLineOf(DrillKind::AddSubBracketed));
    // Four terms: three operators between them (a sign inside brackets is
    // a term's); 0 among the terms somewhere, standing without brackets.
    const QRegularExpression zeroTerm(u"(^|[^0-9])0($|[^0-9])"_s);
    bool zero = false;
    for (int i = 0; i < 30; ++i) {
        const QString question = QString::fromLatin1(lines.value(21 + 8 * i)).trimmed();
        // Counts a "+" or "-" unless it follows "(", which makes it the sign of a term. In a text
        // such as "(-3)+(+4)-(-2)+5" the signs of 3, 4 and 2 are passed over and three operators
        // remain. Starting at 1 leaves out a sign at the very front and gives every character one
        // before it.
        int operators = 0;
        for (qsizetype at = 1; at < question.size(); ++at)
            operators += (question[at] == u'+' || question[at] == u'-') && question[at - 1] != u'(';
        QCOMPARE(operators, 3);
        // A 0 counts only if no digit stands on either side, so 10 or 105 does not pass for a zero
        // term. One problem with such a term is enough.
        zero = zero || zeroTerm.match(question).hasMatch();
    }
    QVERIFY(zero);

    // 乗法 begins at its own two factors; 減法 has the signs again, and both.
    action("actionKindMultiplication")->trigger();
    // The four terms chosen for 加減 are not carried over, and the item for them is disabled again.
    QVERIFY(action("actionTerms2")->isChecked());
    QVERIFY(!action("actionTerms4")->isEnabled());
    action("actionKindSubtraction")->trigger();
    QVERIFY(!terms->isEnabled());
    QVERIFY(signs->isEnabled());
    // The "same" chosen before 加減 has not come back with the menu.
    QVERIFY(action("actionSignsBoth")->isChecked());
    QCOMPARE(label2->text(), u"正の数・負の数の減法"_s);

    // Back to 加法: the line and its font as specified.
    action("actionKindAddition")->trigger();
    QCOMPARE(label2->text(), u"正の数・負の数の加法"_s);
    // The longer way round must leave no trace: a title fitted to another kind may not keep its
    // font.
    QCOMPARE(label2->font(), specified);
}

// The kind has to travel three ways: into the file, into the code of the drill, and into each
// drill of a class set.
void TestForm1Menus::aKindsCodeAndClassSetFollowTheKind()
{
    action("actionKindDivision")->trigger();
    run(u"div"_s, u"12"_s, u"9"_s);
    const QByteArray file = TempWorkDir::read(u"div.tkm"_s);
    QCOMPARE(file.split('\n').value(1), titleLineOf(DrillKind::Division));
    // No choice is scripted, so nothing is printed. The page only comes up, and that hands the
    // drill and its code to the script.
    action("actionPrint")->trigger();
    const std::optional<RemakeCode> code = m_script.printed.last().first().code;
    QVERIFY(code);
    QCOMPARE(code->kind, int(DrillKind::Division));
    // The code makes its own kind again, whatever the menu says now.
    action("actionKindAddition")->trigger();
    m_script.code = std::pair{QString::fromStdString(code->text()), u"again"_s};
    // The menu now says 加法 while the code says division. Had the remake used the menu, the
    // comparison of the bytes below would fail.
    action("actionRemake")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), u"again.tkm (12題)を作成しました。"_s);
    QCOMPARE(TempWorkDir::read(u"again.tkm"_s), file);

    // A class set of the kind chosen, each drill of that kind.
    action("actionKindMulDiv")->trigger();
    // Only the name is typed anew; the 12 problems and the difficulty 9 are still in the boxes
    // from the run above.
    m_script.versions = u"2"_s;
    m_form->findChild<QLineEdit *>("txtName")->setText(u"set"_s);
    action("actionClassSet")->trigger();
    for (const QString &name : {u"set-1.tkm"_s, u"set-2.tkm"_s})
        QCOMPARE(TempWorkDir::read(name).split('\n').value(1), titleLineOf(DrillKind::MulDiv));
    // A kind other than 加法 needs a difficulty of 1 or more.
    run(u"none"_s, u"5"_s, u"0"_s);
    QVERIFY(!QFile::exists(u"none.tkm"_s));
}

// Follows one drill from the run to the worksheet, then to its code and back to a file, and checks
// at each step that it is still the same drill.
void TestForm1Menus::printGivesTheWorksheetOfTheLastDrillMade()
{
    QVERIFY(!action("actionPrint")->isEnabled()); // nothing made or opened yet
    // Not the default, so that the code can be seen to carry this option as well.
    action("actionDistinct")->setChecked(true);
    run(u"drill1"_s, u"7"_s, u"9"_s);
    QVERIFY(action("actionPrint")->isEnabled());
    action("actionPrint")->trigger(); // and the page of choices closed
    QCOMPARE(m_script.printed.size(), 1);
    QCOMPARE(m_script.printed.first().size(), 1);
    const SheetDrill &drill = m_script.printed.first().first();
    QCOMPARE(drill.content.fileName, u"drill1.tkm"_s);
    QCOMPARE(drill.content.problems.size(), 7);
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (7題)を作成しました。"_s);

    // Its problems are those of the file, in order.
    const QByteArray file = TempWorkDir::read(u"drill1.tkm"_s);
    const QList<QByteArray> lines = file.split('\n');
    // The worksheet holds the question without the line end, and the split line still has its CR.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(drill.content.problems[i].question.toLatin1() + '\r', lines[21 + 8 * i]);

    // A run seeded from the clock knows its seed: its code makes the same
    // drill again.
    QVERIFY(drill.code);
    QCOMPARE(drill.code->count, 7);
    QCOMPARE(drill.code->difficulty, 9);
    QVERIFY(drill.code->distinctPairs);
    m_script.code = std::pair{QString::fromStdString(drill.code->text()), u"again"_s};
    action("actionRemake")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), u"again.tkm (7題)を作成しました。"_s);
    // The bytes are equal although the names differ, so a drill's file must not depend on its own
    // name.
    QCOMPARE(TempWorkDir::read(u"again.tkm"_s), file);
    action("actionPrint")->trigger();
    // A drill made from a code carries that code again, so it can be made a third time from its
    // sheet.
    QCOMPARE(m_script.printed.last().first().code, drill.code);

    // A failed run leaves the last drill made to print.
    run(u"nowhere/drill2"_s, u"3"_s, u"9"_s);
    // The folder of that run does not exist, so the drill remade before it stays the one to print.
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().first().content.fileName, u"again.tkm"_s);
}

void TestForm1Menus::aMistypedCodeMakesNothing()
{
    // The dialog shows the code and the whole reason, and stays open.
    m_script.code = std::pair{u"8000-0180-091A-3"_s, u"again"_s};
    action("actionRemake")->trigger();
    // Hyphens are not counted: 4 + 4 + 4 + 1 gives the 13 characters that the reason names.
    QCOMPARE(
        m_script.dialogReasons,
        QStringList({u"再作成コード「8000-0180-091A-3」は使えません。\n"
                     u"再作成コードの文字が 1 つ足りないか、1 つ多いようです（13 文字あります）。\n"
                     u"問題用紙に印刷されたとおりに入力してください。"_s}));
    // The reason belongs to the dialog alone; the status area does not repeat it.
    QCOMPARE(m_form->statusTexts(), QStringList());
    m_script.code.reset(); // cancelled
    action("actionRemake")->trigger();
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

// Makes a set of three and checks it from several sides: the names, the difference between the
// drills, the worksheet, and whether each drill can be made again from its seed.
void TestForm1Menus::aClassSetFromTheMenu()
{
    m_script.versions.reset(); // cancelled
    action("actionClassSet")->trigger();
    QCOMPARE(TempWorkDir::entries(), QStringList());

    m_script.versions = u"３"_s; // as the main boxes, in full-width digits too
    m_form->findChild<QLineEdit *>("txtName")->setText(u"quiz"_s);
    m_form->findChild<QLineEdit *>("Number")->setText(u"20"_s);
    m_form->findChild<QLineEdit *>("Nanido")->setText(u"9"_s);
    action("actionClassSet")->trigger();
    QCOMPARE(TempWorkDir::entries(),
             QStringList({u"quiz-1.tkm"_s, u"quiz-2.tkm"_s, u"quiz-3.tkm"_s}));
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"quiz-1.tkm 〜 quiz-3.tkm (3種類)を作成しました。"_s,
                          u"印刷するときは［ファイル］の［印刷］を選んでください。"_s}));
    // Compares whole files: two equal drills would fall together in the set and leave fewer than
    // three.
    QSet<QByteArray> different;
    for (int version = 1; version <= 3; ++version)
        different << TempWorkDir::read(u"quiz-%1.tkm"_s.arg(version));
    QCOMPARE(different.size(), 3);

    // 印刷 prints the whole set, each drill with its place and its code,
    // its problems (made again from its code) those of its file.
    action("actionPrint")->trigger();
    const QList<SheetDrill> set = m_script.printed.last();
    QCOMPARE(set.size(), 3);
    for (int version = 1; version <= 3; ++version) {
        QCOMPARE(set[version - 1].content.fileName, u"quiz-%1.tkm"_s.arg(version));
        const auto read = DrillFileReader::readFile(u"quiz-%1.tkm"_s.arg(version));
        // The reader gives either the content or a reason. Without this check std::get would throw
        // on a reason, and the test would end without showing which file it was.
        QVERIFY(std::holds_alternative<DrillContent>(read));
        QCOMPARE(set[version - 1].content.problems, std::get<DrillContent>(read).problems);
        // Versions are counted from 1, as in the file names, while the list is counted from 0.
        QCOMPARE(set[version - 1].version, version);
        QCOMPARE(set[version - 1].versions, 3);
        RunInput window(u"check"_s, u"20"_s, u"9"_s);
        // A plain run with this seed and the same count and difficulty must give the same bytes,
        // so a drill of a set is an ordinary drill of its own seed. check.tkm is replaced on each
        // turn of the loop.
        RandomSource source(set[version - 1].code->seed);
        GenerationRun again(source);
        QVERIFY(again.run(window).created());
        QCOMPARE(TempWorkDir::read(u"check.tkm"_s),
                 TempWorkDir::read(u"quiz-%1.tkm"_s.arg(version)));
    }

    // Its PDF is proposed under a name of the whole set.
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    action("actionPrint")->trigger();
    // No PDF name is scripted, so the save dialog counts as cancelled; only the name that it was
    // offered matters.
    QCOMPARE(QFileInfo(m_script.suggestedPdfs.last()).fileName(), u"quiz-1〜3.pdf"_s);
}

void TestForm1Menus::aCodeAsksBeforeReplacingAnotherDrill()
{
    // 開始 replaces its file without a word, as it always has.
    run(u"again"_s, u"5"_s, u"9"_s);
    run(u"again"_s, u"6"_s, u"9"_s);
    QCOMPARE(m_script.questions, QStringList());
    // The drill of 6 problems, kept to see whether the remake leaves it alone. The code below
    // makes 7, so it cannot be the same drill.
    const QByteArray other = TempWorkDir::read(u"again.tkm"_s);

    // A code's drill over a file that holds another one: asked first.
    const RemakeCode code{7, 9, false, 42};
    m_script.code = std::pair{QString::fromStdString(code.text()), u"again"_s};
    m_script.confirms = false;
    action("actionRemake")->trigger();
    QCOMPARE(m_script.questions,
             QStringList{u"again.tkm はすでにあり、このコードのドリルではありません。\n"
                         u"置き換えますか。"_s});
    // Answering no leaves the file byte for byte.
    QCOMPARE(TempWorkDir::read(u"again.tkm"_s), other);

    m_script.confirms = true;
    action("actionRemake")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), u"again.tkm (7題)を作成しました。"_s);
    QVERIFY(TempWorkDir::read(u"again.tkm"_s) != other);

    // Over the file of its own drill, it asks nothing.
    m_script.questions.clear();
    // The file is now the code's own drill. The answer is still yes, so only the empty list of
    // questions shows that nobody was asked.
    action("actionRemake")->trigger();
    QCOMPARE(m_script.questions, QStringList());
    QCOMPARE(m_form->statusTexts().value(0), u"again.tkm (7題)を作成しました。"_s);
}

void TestForm1Menus::theStatusAfterACodeShortensItsOwnName()
{
    // Leaves "short" in the name box, so that a status shortened by the box's name and not by the
    // code's would be noticed.
    run(u"short"_s, u"3"_s, u"9"_s);
    // 120 characters, too long for one row, with different letters at the front and at the back so
    // that both ends can be recognised after the middle is cut out.
    const QString name = QString(60, u'長') + QString(60, u'x');
    m_script.code = std::pair{QString::fromStdString(RemakeCode{7, 9, false, 42}.text()), name};
    action("actionRemake")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), name + u".tkm (7題)を作成しました。"_s);
    auto *area = m_form->findChild<StatusArea *>();
    QVERIFY(area);
    // The status keeps the full text, and the shortening happens only when it is laid out for a
    // font and a width. Asking for the layout tests it without painting.
    const StatusArea::Layout layout = area->layout(QFontMetricsF(m_form->font()), m_form->width());
    QVERIFY(!layout.rows.isEmpty());
    const QString shown = layout.rows[0].text;
    QVERIFY2(shown.startsWith(u"長長長"_s) && shown.contains(u'…') &&
                 shown.endsWith(u"xxx.tkm (7題)を作成しました。"_s),
             qPrintable(shown));
}

// Puts an obstacle in the way of the second of three drills, and an old file in the place of the
// third, to show that a set is either possible as a whole or not begun.
void TestForm1Menus::aClassSetThatCannotBeMadeWholeWritesNothing()
{
    QVERIFY(TempWorkDir::write(u"quiz-3.tkm"_s, "the old third drill"));
    // A folder with the name of a drill to be made, which no write can replace.
    QVERIFY(QDir().mkdir(u"quiz-2.tkm"_s));
    m_form->findChild<QLineEdit *>("txtName")->setText(u"quiz"_s);
    m_form->findChild<QLineEdit *>("Number")->setText(u"20"_s);
    m_form->findChild<QLineEdit *>("Nanido")->setText(u"9"_s);
    m_script.versions = u"3"_s;
    action("actionClassSet")->trigger();
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"quiz-2.tkm を作成できません。"_s, u"同じ名前のフォルダがあります。"_s,
                          u"ファイルは作成していません。"_s}));
    // quiz-1.tkm is not there, although nothing stood in its way.
    QCOMPARE(TempWorkDir::entries(), QStringList({u"quiz-2.tkm"_s, u"quiz-3.tkm"_s}));
    QCOMPARE(TempWorkDir::read(u"quiz-3.tkm"_s), "the old third drill");
    // A set that was refused leaves nothing to print.
    QVERIFY(!action("actionPrint")->isEnabled());
}

void TestForm1Menus::aClassSetThatStopsPartWaySaysWhatItMade()
{
    // The disk fills while the second drill is written.
    FaultyFileSystem disk(FaultyFileSystem::Call::Write, FileProblem::DiskFull);
    // One write goes through and the next one fails, so the first drill is complete and the second
    // meets the full disk.
    disk.passes = 1;
    // A form of its own, since the file system is given when it is built. It is declared after the
    // disk and so destroyed before it, and it shares the script with the form from init.
    Form1 form(std::make_unique<ScriptedDialogs>(m_script), disk);
    form.findChild<QLineEdit *>("txtName")->setText(u"quiz"_s);
    form.findChild<QLineEdit *>("Number")->setText(u"20"_s);
    form.findChild<QLineEdit *>("Nanido")->setText(u"9"_s);
    m_script.versions = u"3"_s;
    form.findChild<QAction *>("actionClassSet")->trigger();
    const QStringList lines = {u"quiz-2.tkm (20題)を作成できませんでした。"_s,
                               u"ディスクの空きが足りません。"_s, u"quiz-1.tkm は作成しました。"_s,
                               u"quiz-3.tkm は作成していません。"_s};
    QCOMPARE(form.statusTexts(), lines);
    // More than the status area holds: read whole in a box.
    QCOMPARE(m_script.refusals, QStringList{lines.join(u'\n')});
    // The drill that failed leaves no half-written file behind.
    QCOMPARE(TempWorkDir::entries(), QStringList{u"quiz-1.tkm"_s});
    // What was made can be printed.
    m_script.choice.reset();
    form.findChild<QAction *>("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().size(), 1);
    QCOMPARE(m_script.printed.last().first().content.fileName, u"quiz-1.tkm"_s);
}

void TestForm1Menus::aClassSetCanBeStoppedBetweenTwoDrills()
{
    m_form->findChild<QLineEdit *>("txtName")->setText(u"quiz"_s);
    m_form->findChild<QLineEdit *>("Number")->setText(u"20"_s);
    m_form->findChild<QLineEdit *>("Nanido")->setText(u"9"_s);
    m_script.versions = u"5"_s;
    m_script.setStopAt = 2; // pressed while the second drill is made
    action("actionClassSet")->trigger();
    QCOMPARE(m_script.setLabel, u"quiz-1.tkm 〜 quiz-5.tkm を作成中"_s);
    // The call comes before each drill with the number already done: at 0 and 1 a drill is made,
    // and at 2 the answer is no.
    QCOMPARE(m_script.setProgress, QList<int>({0, 1, 2}));
    const QStringList lines = {u"途中で中止しました。"_s,
                               u"quiz-1.tkm 〜 quiz-2.tkm は作成しました。"_s,
                               u"quiz-3.tkm 〜 quiz-5.tkm は作成していません。"_s};
    QCOMPARE(m_form->statusTexts(), lines);
    QCOMPARE(TempWorkDir::entries(), QStringList({u"quiz-1.tkm"_s, u"quiz-2.tkm"_s}));
    // What was made can be printed.
    m_script.choice.reset();
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().size(), 2);

    // Not stopped: every drill told.
    m_script.setStopAt = -1;
    // The records of the stopped set are still in the list and would come before the new ones.
    m_script.setProgress.clear();
    action("actionClassSet")->trigger();
    // Six calls for five drills, the last one telling that all are done.
    QCOMPARE(m_script.setProgress, QList<int>({0, 1, 2, 3, 4, 5}));
    QCOMPARE(m_form->statusTexts().value(0), u"quiz-1.tkm 〜 quiz-5.tkm (5種類)を作成しました。"_s);
}

void TestForm1Menus::printSavesOnlyWhatWasAskedForAsAPdf_data()
{
    // The names of the columns are those that QFETCH asks for in the test; they must be changed
    // together.
    QTest::addColumn<SheetOptions::Parts>("parts");
    QTest::addColumn<QString>("created");
    QTest::newRow("問題") << SheetOptions::Parts::Problems
                          << u"sheet.pdf (問題の PDF)を作成しました。"_s;
    QTest::newRow("解答") << SheetOptions::Parts::Answers
                          << u"sheet.pdf (解答の PDF)を作成しました。"_s;
    QTest::newRow("両方") << SheetOptions::Parts::Both
                          << u"sheet.pdf (問題と解答の PDF)を作成しました。"_s;
}

// For each choice of parts, a PDF replaces an older file of that name, and then its pages are read
// back to see that they hold what was asked for and nothing more.
void TestForm1Menus::printSavesOnlyWhatWasAskedForAsAPdf()
{
    QFETCH(SheetOptions::Parts, parts);
    QFETCH(QString, created);
    run(u"drill1"_s, u"60"_s, u"9"_s);
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "last week's sheet"));
    SheetOptions options;
    options.parts = parts;
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, options};
    m_script.pdfFile = QDir(u"sheet.pdf"_s).absolutePath();
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(), QStringList{created});
    // Nothing besides the two files, so no temporary file is left from the saving.
    QCOMPARE(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"sheet.pdf"_s}));
    QVERIFY(TempWorkDir::read(u"sheet.pdf"_s).startsWith("%PDF-"));
    QVERIFY(m_script.printerLayouts.isEmpty()); // no printer was asked for
    // Skipped only here, so all that needs no outside tool has been checked on every machine.
    if (!pdfToolsRun)
        QSKIP("poppler-utils, which reads the PDF back, does not run here");
    // 50 problems go on a page, so 60 need two.
    const int sheetPages = 2;
    QCOMPARE(PdfTools::pageCount(u"sheet.pdf"_s),
             parts == SheetOptions::Parts::Both ? 2 * sheetPages : sheetPages);
    for (int page = 1; page <= PdfTools::pageCount(u"sheet.pdf"_s); ++page) {
        // The key follows the whole sheet: with both parts, pages 1 and 2 are the sheet and pages
        // 3 and 4 the key, whose text begins with 解答.
        const bool key = parts == SheetOptions::Parts::Answers ||
                         (parts == SheetOptions::Parts::Both && page > sheetPages);
        QCOMPARE(PdfTools::text(u"sheet.pdf"_s, page, page).trimmed().startsWith(u"解答"_s), key);
    }
}

// The expected texts hold %1 and %2 in place of paths, since the folder is made anew for each row
// and is not known here.
void TestForm1Menus::aPdfThatCannotBeSavedIsReported_data()
{
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QStringList>("status");
    QTest::newRow("a missing folder")
        << u"nowhere/sheet.pdf"_s
        << QStringList({u"sheet.pdf (問題と解答の PDF)を作成できませんでした。"_s,
                        u"フォルダ「%2」が見つかりません。"_s});
    QTest::newRow("onto the drill")
        << u"drill1.tkm"_s
        << QStringList(
               {u"drill1.tkm (問題と解答の PDF)を作成できませんでした。"_s,
                u"ドリル「%1」と PDF「%1」は同じファイルです。別々のファイルを指定してください。"_s});
}

void TestForm1Menus::aPdfThatCannotBeSavedIsReported()
{
    QFETCH(QString, pdf);
    QFETCH(QStringList, status);
    run(u"drill1"_s, u"5"_s, u"9"_s);
    // One row aims the PDF at the drill itself, so the drill's bytes are kept to show that it was
    // not overwritten.
    const QByteArray drill = TempWorkDir::read(u"drill1.tkm"_s);
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir::current().filePath(pdf);
    action("actionPrint")->trigger();
    // The dialog gives whole paths, and the reason names them.
    status.replaceInStrings(u"%1"_s, m_script.pdfFile);
    status.replaceInStrings(u"%2"_s, QDir::current().filePath(u"nowhere"_s));
    QCOMPARE(m_form->statusTexts(), status);
    QCOMPARE(TempWorkDir::read(u"drill1.tkm"_s), drill);
    QCOMPARE(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});
}

void TestForm1Menus::printingHasTheSheetsLayoutAndAsksBeforeManyPages()
{
    // 3000 problems: 60 pages of the sheet and 60 of the key.
    run(u"drill1"_s, u"3000"_s, u"9"_s);
    m_script.choice = PrintChoice{PrintChoice::Action::Print, SheetOptions{}};
    m_script.confirms = false;
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printerLayouts,
             QList<QPageLayout>{Worksheet::pageLayout(SheetOptions::Paper::A4)});
    // The printer is chosen before the question comes, so a no still leaves a layout on record.
    QCOMPARE(m_script.questions, QStringList{u"120 ページを印刷します。よろしいですか。"_s});
    // After a no, no page is begun, and the status stays that of the run.
    QCOMPARE(m_script.progress, QList<int>());
    QCOMPARE(m_form->statusTexts().value(0), u"drill1.tkm (3000題)を作成しました。"_s);

    m_script.confirms = true;
    action("actionPrint")->trigger();
    // Steps 0 to 120: one before each of the 120 pages and one when all are done.
    QCOMPARE(m_script.progress.size(), 121);
    QCOMPARE(m_form->statusTexts(),
             QStringList{u"drill1.tkm の問題用紙と解答（120 ページ）を印刷に送りました。"_s});
    if (pdfToolsRun)
        QCOMPARE(PdfTools::pageCount(u"printer.pdf"_s), 120);

    // Fewer pages go without a question.
    SheetOptions problems;
    problems.parts = SheetOptions::Parts::Problems;
    m_script.choice = PrintChoice{PrintChoice::Action::Print, problems};
    m_script.questions.clear();
    action("actionPrint")->trigger();
    QCOMPARE(m_script.questions, QStringList());
    QCOMPARE(m_form->statusTexts(),
             QStringList{u"drill1.tkm の問題用紙（60 ページ）を印刷に送りました。"_s});

    // Asked from the hundred and first page on, not at the hundredth.
    m_script.confirms = false;
    for (const auto &[count, asked] : {std::pair{u"5000"_s, false}, std::pair{u"5001"_s, true}}) {
        // Only the sheet is still chosen, at 50 problems a page: 5000 make 100 pages and go
        // straight to the printer, 5001 make 101 and are asked about.
        run(u"drill1"_s, count, u"9"_s);
        m_script.questions.clear();
        action("actionPrint")->trigger();
        QCOMPARE(m_script.questions.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(m_script.questions.first(), u"101 ページを印刷します。よろしいですか。"_s);
    }
}

void TestForm1Menus::printingWithNoPrinterSaysSo()
{
    // The message depends on the printers that the system really has, which the script cannot
    // change, so the test makes sense only where there are none.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has a printer");
    run(u"drill1"_s, u"20"_s, u"9"_s);
    m_script.choice = PrintChoice{PrintChoice::Action::Print, SheetOptions{}};
    m_script.printerCancelled = true; // as Windows' dialog closes with no printer
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(),
             (QStringList{u"印刷しませんでした。プリンターが見つかりません。"_s,
                          u"PDF に保存すれば、プリンターのあるパソコンで印刷できます。"_s}));
    QVERIFY(!QFile::exists(u"printer.pdf"_s));
}

void TestForm1Menus::printingToAFileIsSavedSafely()
{
    run(u"drill1"_s, u"20"_s, u"9"_s);
    QVERIFY(TempWorkDir::write(u"old.pdf"_s, "last week's sheet"));
    m_script.choice = PrintChoice{PrintChoice::Action::Print, SheetOptions{}};
    // A path without a device: the job then has to be saved as a PDF, with the same message as a
    // PDF that was asked for.
    m_script.printToFile = QDir(u"old.pdf"_s).absolutePath();
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(), QStringList{u"old.pdf (問題と解答の PDF)を作成しました。"_s});
    QVERIFY(TempWorkDir::read(u"old.pdf"_s).startsWith("%PDF-"));
    // The old file is replaced and no helper file stays beside it.
    QCOMPARE(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"old.pdf"_s}));

    m_script.printToFile = QDir::current().filePath(u"nowhere/new.pdf"_s);
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts().value(1),
             u"フォルダ「%1」が見つかりません。"_s.arg(QDir::current().filePath(u"nowhere"_s)));
}

// Works on PrintFlow itself, since a set of this size could not be made through the form in a
// test.
void TestForm1Menus::aPdfTooLargeForOneFileIsRefusedBeforeItsNameIsAsked()
{
    // Drills of no problems, enough of them to pass 2 GiB: a page each of
    // sheet and key, and a blank back after each.
    PrintFlow::Printable printable;
    // The count and a function that makes a drill when it is wanted, so the 600,000 drills are
    // never held at once. At four pages each they come to 2,400,000 pages.
    printable.drills = {600'000, [](int) { return SheetDrill{}; }};
    // Only the first and the last name are given, and the name in the message is put together from
    // these two.
    for (const char *name : {"quiz-1.tkm", "quiz-600000.tkm"})
        printable.files << QDir::current().filePath(QLatin1StringView(name));
    ScriptedDialogs dialogs(m_script);
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir::current().filePath(u"set.pdf"_s);
    const PrintFlow::Outcome outcome = PrintFlow(dialogs).run(nullptr, printable);
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.lines.value(0),
             u"quiz-1〜600000.pdf (問題と解答の PDF)を作成できませんでした。"_s);
    QVERIFY2(outcome.lines.value(1).contains(u"1 つの PDF は 2 GiB までです。"_s),
             qPrintable(outcome.lines.value(1)));
    QCOMPARE(m_script.suggestedPdfs, QStringList()); // no name was asked for
    QCOMPARE(TempWorkDir::entries(), QStringList());
}

// The free space comes from a function given to PrintFlow, so the test can play a full disk, a
// roomy one and one that does not tell.
void TestForm1Menus::aPdfThatWouldNotFitOnItsDiskIsRefusedBeforeItIsWritten()
{
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "last week's sheet"));
    SheetDrill drill;
    drill.content.fileName = u"drill1.tkm"_s;
    const PrintFlow::Printable printable{SheetDrills::of({drill}),
                                         {QDir::current().filePath(u"drill1.tkm"_s)}};
    ScriptedDialogs dialogs(m_script);
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir::current().filePath(u"sheet.pdf"_s);
    QStringList asked; // the folders whose room was asked for
    // Makes a function that answers the same number for any folder and notes which one was asked
    // about. The number is captured by value because it is gone once the outer function returns;
    // the list lives as long as the test.
    const auto freeSpace = [&](qint64 bytes) {
        return [&asked, bytes](const QString &folder) {
            asked << folder;
            return bytes;
        };
    };
    const PrintFlow::Outcome refused = PrintFlow(dialogs, freeSpace(1000)).run(nullptr, printable);
    QVERIFY(refused.failed);
    QCOMPARE(refused.lines,
             QStringList({u"sheet.pdf (問題と解答の PDF)を作成できませんでした。"_s,
                          u"ディスクの空きが足りません（あと 33 KB ほど必要です）。"_s}));
    // Asked once, and about the folder that is to hold the PDF, not about the PDF itself.
    QCOMPARE(asked, QStringList{QDir::currentPath()});
    QCOMPARE(TempWorkDir::entries(), QStringList{u"sheet.pdf"_s});
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), "last week's sheet");

    // With the room, or where the system does not say, it is saved.
    for (const qint64 free : {qint64(1) << 30, qint64(-1)}) {
        // Written again on each turn, so that the check below sees this turn's PDF and not the one
        // before.
        QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "last week's sheet"));
        const PrintFlow::Outcome saved =
            PrintFlow(dialogs, freeSpace(free)).run(nullptr, printable);
        QCOMPARE(saved.lines.value(0), u"sheet.pdf (問題と解答の PDF)を作成しました。"_s);
        QVERIFY(TempWorkDir::read(u"sheet.pdf"_s).startsWith("%PDF-"));
    }
}

void TestForm1Menus::aLongJobCanBeStopped()
{
    // 10 pages of sheet and 10 of key, so stopping at step 3 comes well before the end.
    run(u"drill1"_s, u"500"_s, u"9"_s);
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "last week's sheet"));
    m_script.stopAt = 3;
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir(u"sheet.pdf"_s).absolutePath();
    action("actionPrint")->trigger();
    // The answer at step 3 is no, and no further step follows it.
    QCOMPARE(m_script.progress, QList<int>({0, 1, 2, 3}));
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"sheet.pdf (問題と解答の PDF)の作成をやめました。"_s,
                          u"ファイルは作成していません。"_s}));
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), "last week's sheet");

    // stopAt is still 3, so the print is stopped at the same place. Its message says nothing of
    // files, as none was being made.
    m_script.choice = PrintChoice{PrintChoice::Action::Print, SheetOptions{}};
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(), QStringList{u"印刷をやめました。"_s});
}

// The memory running out while the drills are measured, a PDF is painted
// or a print is, is said, and leaves no file and the old one as it was.
void TestForm1Menus::aJobThatRunsOutOfMemorySaysSo()
{
    run(u"drill1"_s, u"500"_s, u"9"_s);
    QVERIFY(TempWorkDir::write(u"sheet.pdf"_s, "last week's sheet"));
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir(u"sheet.pdf"_s).absolutePath();
    // Thrown from the progress at step 2, in the middle of painting, so the job has already begun
    // its work when it fails.
    m_script.outOfMemoryAt = 2;
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"sheet.pdf (問題と解答の PDF)を作成できませんでした。"_s,
                          u"メモリが足りないため、PDF を描けませんでした。"_s}));
    QCOMPARE(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"sheet.pdf"_s}));
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), "last week's sheet");

    // The same failure at step 2, now on the way to a printer; the reason speaks of pages instead
    // of a PDF.
    m_script.choice = PrintChoice{PrintChoice::Action::Print, SheetOptions{}};
    action("actionPrint")->trigger();
    const QStringList printing = m_form->statusTexts();
    QCOMPARE(printing.size(), 2);
    QVERIFY2(printing[0].endsWith(u"を印刷できませんでした。"_s), qPrintable(printing[0]));
    QCOMPARE(printing[1], u"メモリが足りないため、ページを描けませんでした。"_s);

    // Back to -1, which no step equals, so that only the measuring fails now.
    m_script.outOfMemoryAt = -1;
    m_script.outOfMemoryMeasuring = true;
    // The measuring comes before the page of choices, so this number must not grow.
    const int choices = int(m_script.printed.size());
    action("actionPrint")->trigger();
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"メモリが足りないため、印刷の準備ができませんでした。"_s,
                          u"印刷も保存もしていません。"_s}));
    QCOMPARE(m_script.printed.size(), choices); // no choice was offered
    QCOMPARE(TempWorkDir::read(u"sheet.pdf"_s), "last week's sheet");
}

void TestForm1Menus::aNameTheFaceCannotDrawIsSaid()
{
    // The first character lies outside the basic plane and takes two UTF-16 units. The reason has
    // to name it whole, and must not name the second one, which the face has.
    run(u"𠮷田"_s, u"5"_s, u"9"_s);
    m_script.choice = PrintChoice{PrintChoice::Action::SavePdf, SheetOptions{}};
    m_script.pdfFile = QDir(u"sheet.pdf"_s).absolutePath();
    action("actionPrint")->trigger();
    const QStringList status = m_form->statusTexts();
    QCOMPARE(status.size(), 2);
    // The name of the typeface is left open, since it may differ between machines.
    QVERIFY2(
        status[0].contains(QRegularExpression(u"^書体「[^」]+」には 「𠮷」 の字がありません。$"_s)),
        qPrintable(status[0]));
    QCOMPARE(status[1], u"印刷も保存もしていません。"_s);
    QVERIFY(!QFile::exists(u"sheet.pdf"_s));
}

void TestForm1Menus::openReadsADrillToPrintAndRefusesABadOne()
{
    run(u"made"_s, u"2"_s, u"9"_s);
    QVERIFY(QDir().mkdir(u"old"_s));
    QVERIFY(QFile::copy(u"made.tkm"_s, u"old/opened.tkm"_s));
    // The drill made last has 5 problems and the copy to be opened has 2, so the counts tell which
    // of them is printed.
    run(u"made"_s, u"5"_s, u"9"_s);

    m_script.drillFile = QDir(u"old/opened.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts(),
             QStringList({u"opened.tkm (2題)を開きました。"_s,
                          u"印刷するときは［ファイル］の［印刷］を選んでください。"_s}));
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().first().content.fileName, u"opened.tkm"_s);
    QCOMPARE(m_script.printed.last().first().content.problems.size(), 2);
    // So a sheet printed from an opened file has no code to offer.
    QVERIFY(!m_script.printed.last().first().code); // no seed is known of a file

    // A file that is not a drill is refused with the reader's reason, and
    // what could be printed before still can.
    QVERIFY(TempWorkDir::write(u"notes.tkm"_s, "a teacher's notes\r\n"));
    m_script.drillFile = QDir(u"notes.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    const QStringList status = m_form->statusTexts();
    QCOMPARE(status.size(), 2);
    QCOMPARE(status[0], u"notes.tkm は開けませんでした。"_s);
    // The reason names the line at which the reader gave up, here the first.
    QVERIFY2(status[1].contains(QRegularExpression(u"^1 行目"_s)), qPrintable(status[1]));
    action("actionPrint")->trigger();
    QCOMPARE(m_script.printed.last().first().content.fileName, u"opened.tkm"_s);
    QVERIFY(m_script.refusals.isEmpty()); // the reason shows whole in the status area

    // A reason longer than the status area holds is also read whole in a box
    // (here with letters large enough for the reader's longest reason, of a
    // header line, to need more than the two rows that the area has free).
    QFont large = m_form->font();
    large.setPointSizeF(14);
    m_form->setFont(large);
    QList<QByteArray> lines = TempWorkDir::read(u"made.tkm"_s).split('\n');
    // Index 15 is the 16th line, still within the header. The CR is kept so that only the words of
    // the line are wrong and not its ending.
    lines[15] = "x\r";
    QVERIFY(TempWorkDir::write(u"changed.tkm"_s, lines.join('\n')));
    m_script.drillFile = QDir(u"changed.tkm"_s).absolutePath();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts().value(0), u"changed.tkm は開けませんでした。"_s);
    QVERIFY2(m_form->statusTexts().value(1).startsWith(u"16 行目: ヘッダーの 16 行目「"_s),
             qPrintable(m_form->statusTexts().value(1)));
    // The box holds both lines of the status. The list was empty until here, so this is its only
    // entry.
    QCOMPARE(m_script.refusals, QStringList(m_form->statusTexts().join(u'\n')));

    // Cancelled: nothing happens.
    const QStringList shown = m_form->statusTexts();
    m_script.drillFile.clear();
    action("actionOpen")->trigger();
    QCOMPARE(m_form->statusTexts(), shown);
    // Still the one refusal from before.
    QCOMPARE(m_script.refusals.size(), 1);
}

void TestForm1Menus::helpAndVersion()
{
    // A version that no build would have, so the text must have been read from the application
    // when the dialog opened.
    QCoreApplication::setApplicationVersion(u"9.8.7"_s);
    action("actionUsage")->trigger();
    action("actionAbout")->trigger();
    // The two titles in the order of the triggers, so the usage is message 0 and the version is
    // message 1 below.
    QCOMPARE(m_script.messageTitles, QStringList({u"使い方"_s, u"バージョン情報"_s}));
    for (const QString &word : {u"ファイル名"_s, u"問題数"_s, u"難易度"_s, u"保存先のフォルダ"_s,
                                u"印刷"_s, u"同じ問題を出さない"_s})
        QVERIFY2(m_script.messages[0].contains(word), qPrintable(word));
    // qVersion() gives the Qt that is running, which need not be the one that the program was
    // built with.
    const QStringList aboutWords = {u"tkmMaker 9.8.7"_s, u"GPL-3.0-or-later"_s,
                                    u"Qt "_s + QString::fromLatin1(qVersion())};
    for (const QString &word : aboutWords)
        QVERIFY2(m_script.messages[1].contains(word), qPrintable(word));
}

// Makes the application object and runs the slots in the order in which they are declared. The
// class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestForm1Menus)
#include "test_form1_menus.moc"

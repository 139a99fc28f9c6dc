// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "commandbutton.h"
#include "directinput.h"
#include "form1accessible.h"
#include "gothicfont.h"
#include "kindmenu.h"
#include "labelfit.h"
#include "nativedialogs.h"
#include "statusarea.h"
#include "twips.h"
#include "windowdialogs.h"
#include "windowplacement.h"
#include "wrappinglabel.h"

#include "classset.h"
#include "drillfilereader.h"
#include "filesystem.h"
#include "savemessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QWindow>

namespace {

constexpr double windowPoints = 9.75;
constexpr double textBoxPoints = 9;
constexpr double label2Points = 12;

QFont atSize(QFont font, double points)
{
    font.setPointSizeF(points);
    return font;
}

// The window's own positions, in twips of the client area.  The status
// area lies between the last box and the buttons; the window's own lines
// (after 開く) go where the run puts its lines.
constexpr int statusLeft = 1000;
constexpr int statusTop = 4000;
constexpr int statusLineStep = 250;
constexpr int buttonsTop = 4920;
constexpr int buttonWidth = 1215;
constexpr int buttonHeight = 495;

// Where to go next, once a drill to print is there.
QString printHint()
{
    return QStringLiteral("印刷するときは［ファイル］の［印刷］を選んでください。");
}

// After 開始, where the status area has room: what to press next.
const QStringList startHints = {
    QStringLiteral("続けて作成するときは［クリア］をクリックしてください。"),
    QStringLiteral("終わるときは［終了］をクリックしてください。")};

// The status area holds three lines above the buttons.
constexpr qsizetype statusRows = 3;

QStringList textsOf(const QList<RunLine> &lines)
{
    QStringList texts;
    for (const RunLine &line : lines)
        texts << line.text;
    return texts;
}

} // namespace

Form1::Form1(QWidget *parent) : Form1(std::make_unique<NativeDialogs>(), parent) {}

Form1::~Form1() = default;

Form1::Form1(std::unique_ptr<WindowDialogs> dialogs, QWidget *parent)
    : Form1(std::move(dialogs), FileSystem::native(), parent)
{
}

Form1::Form1(std::unique_ptr<WindowDialogs> dialogs, FileSystem &fileSystem, QWidget *parent)
    : QWidget(parent), m_dialogs(std::move(dialogs)), m_maker(fileSystem)
{
    // A save or a read that waits for another program to let go of a file
    // lets the window's events through meanwhile, as a long job does: the
    // window keeps painting and answering the desktop, and keeps the
    // teacher's keys and clicks for after.
    for (FileSystem *system : {&fileSystem, &FileSystem::native()})
        system->setWhileWaiting([] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    Form1Accessible::installFactory();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("tkmMaker"));
    setFont(GothicFont::font(GothicFont::family(), windowPoints));
    // The menu bar lies above the client area, outside it, and the window
    // grows by its height; on a desktop with one menu bar for every program
    // (macOS) it takes no room in the window at all.
    addMenus();
    m_clientTop = m_menuBar->isNativeMenuBar() ? 0 : m_menuBar->sizeHint().height();
    placeOnScreen();
    setFixedSize(size());
    m_menuBar->setGeometry(0, 0, width(), m_clientTop);

    addLabel("Label3", QStringLiteral("TKM自動作成"), {2520, 360, 1815, 375}, 14.25,
             LabelSize::Fixed);
    m_label2 = addLabel("Label2", QStringLiteral("正の数・負の数の加法"), {2040, 960, 2535, 255},
                        label2Points, LabelSize::Fixed);
    connect(m_kindMenu, &KindMenu::changed, this, &Form1::showKind);

    // ファイル名, two ideographic spaces, a space, six ideographic spaces, then
    // the note in full-width parentheses: it wraps onto a line of its own.
    QLabel *Label4 =
        addLabel("Label4",
                 QStringLiteral("ファイル名\u3000\u3000 \u3000\u3000\u3000\u3000\u3000\u3000"
                                "（拡張子のTKMは要りません）"),
                 {840, 2040, 2655, 390}, windowPoints, LabelSize::GrowsToFitText);
    txtName = addTextBox("txtName", {3720, 2040, 2055, 375}, Label4);

    QLabel *Label5 = addLabel("Label5", QStringLiteral("問題数（100以下）"), {840, 2880, 2175, 255},
                              11.25, LabelSize::GrowsToFitText);
    Number = addTextBox("Number", {3720, 2760, 2055, 375}, Label5);

    QLabel *Label6 = addLabel("Label6", QStringLiteral("難易度（絶対値の上限）"),
                              {840, 3600, 2655, 450}, 11.25, LabelSize::GrowsToFitText);
    Nanido = addTextBox("Nanido", {3720, 3480, 2055, 375}, Label6);

    MakeTkm = addButton("MakeTkm", QStringLiteral("開始(&S)"), 1080);
    cmdClear = addButton("cmdClear", QStringLiteral("クリア(&C)"), 2760);
    Cancel = addButton("Cancel", QStringLiteral("終了(&Q)"), 4440);

    // Digits, the minus sign, Tab and Alt+S reach the number boxes at once,
    // also while the input method is on for the name.
    for (QLineEdit *numberBox : {Number, Nanido})
        DirectInput::applyTo(numberBox);

    const int bandTop = Twips::toPixels(statusTop);
    const QRect band(0, bandTop, width(), Twips::toPixels(buttonsTop) - bandTop);
    m_statusArea =
        new StatusArea(this, band.translated(0, m_clientTop), Twips::point(0, statusLineStep).y());

    setTabOrder(txtName, Number);
    setTabOrder(Number, Nanido);
    setTabOrder(Nanido, MakeTkm);
    setTabOrder(MakeTkm, cmdClear);
    setTabOrder(cmdClear, Cancel);

    connect(MakeTkm, &QPushButton::clicked, this, &Form1::MakeTkm_Click);
    connect(cmdClear, &QPushButton::clicked, this, &Form1::cmdClear_Click);
    connect(Cancel, &QPushButton::clicked, this, &Form1::Cancel_Click);

    txtName->setFocus();
}

QLabel *Form1::addLabel(const char *name, const QString &text, const QRect &twips, double points,
                        LabelSize size)
{
    const bool grows = size == LabelSize::GrowsToFitText;
    QLabel *label = grows ? new WrappingLabel(text, this) : new QLabel(text, this);
    label->setObjectName(QLatin1StringView(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect geometry = clientRect(twips);
    const QFont nominal = atSize(font(), points);
    if (grows) {
        // Keeps its width, wraps between phrases and takes the height of the
        // wrapped text.
        label->setFont(
            LabelFit::forWidth(nominal, text, geometry.width(), label->devicePixelRatioF()));
        geometry.setHeight(label->heightForWidth(geometry.width()));
    } else {
        label->setFont(
            LabelFit::forBox(nominal, text, geometry.size(), label->devicePixelRatioF()));
    }
    label->setGeometry(geometry);
    return label;
}

QLineEdit *Form1::addTextBox(const char *name, const QRect &twips, QLabel *label)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1StringView(name));
    box->setFont(atSize(font(), textBoxPoints));
    box->setGeometry(clientRect(twips));
    // Screen readers announce the box with the label beside it.  The labels
    // have no mnemonics, so the buddy adds no shortcut.
    label->setBuddy(box);
    box->setAccessibleName(label->text().simplified());
    return box;
}

QPushButton *Form1::addButton(const char *name, const QString &text, int leftTwips)
{
    auto *button = new CommandButton(text, this);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(clientRect({leftTwips, buttonsTop, buttonWidth, buttonHeight}));
    // Screen readers say the caption without its mnemonic, which they
    // announce as the key binding.
    button->setAccessibleName(text.left(text.indexOf(u'(')));
    // Neither Enter nor Esc presses a button of this window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void Form1::MakeTkm_Click()
{
    DrillOrder order;
    order.input = {txtName->text(), Number->text(), Nanido->text()};
    order.options.distinctPairs = m_distinctPairs->isChecked();
    order.options.drill = m_kindMenu->options();
    // 開始 says everything in its status area, as it always has.
    make(m_maker.plan(order), {}, startHints);
}

void Form1::make(const MakePlan &plan, const QString &title, const QStringList &hints)
{
    const QString name = plan.drills.isEmpty() ? QString() : plan.drills.first().run.fileName;
    clearStatus();
    if (plan.refused()) {
        showLines(textsOf(plan.refusal), name, title);
        return beep();
    }
    // On screen while the files are written: the window handles no input
    // until the maker returns.
    showLine(statusLeft, statusTop, plan.workingLine(), name);
    const MakeResult result = plan.isClassSet() ? makeSet(plan) : m_maker.make(plan);
    beep();
    QStringList lines = result.texts();
    if (result.whole())
        lines +=
            hints.first(std::min(hints.size(), std::max<qsizetype>(0, statusRows - lines.size())));
    showLines(lines, name, result.whole() ? QString() : title);
    if (!result.made.isEmpty())
        keepForPrinting(result.made);
}

MakeResult Form1::makeSet(const MakePlan &plan)
{
    // Drill by drill, with the progress, which lets the window repaint and
    // answer the desktop between two drills, and stops the set after the
    // drill that is being made when the teacher asks.  Its line, "quiz-01.tkm
    // 〜 quiz-40.tkm を作成中", is followed by "（7 / 40 種類）".
    const std::unique_ptr<WindowDialogs::Progress> progress = m_dialogs->showSetProgress(
        this, QStringLiteral("%1 〜 %2 を作成中")
                  .arg(plan.drills.first().run.fileName, plan.drills.last().run.fileName));
    progress->advance(0, int(plan.drills.size()));
    return m_maker.make(plan, [&](const MadeDrill &, int done, int total) {
        return progress->advance(done, total);
    });
}

void Form1::cmdClear_Click()
{
    txtName->clear();
    Number->clear();
    Nanido->clear();
    clearStatus();
    txtName->setFocus();
}

void Form1::Cancel_Click()
{
    QCoreApplication::quit();
}

QStringList Form1::statusTexts() const
{
    return m_statusArea->texts();
}

void Form1::clearStatus()
{
    m_statusArea->clear();
    repaint(m_statusArea->band());
}

void Form1::showLine(int xTwips, int yTwips, const QString &text, const QString &name)
{
    m_statusArea->addLine(Twips::point(xTwips, yTwips) + QPointF(0, m_clientTop), text, name);
    // At once, not when the event loop comes round: the run holds the loop
    // until it ends, and its first line must show while it works.
    repaint(m_statusArea->band());
}

void Form1::beep()
{
    QApplication::beep();
}

void Form1::placeOnScreen()
{
    // The client area below the menu bar where the layout puts it, the frame
    // inside the screen's available area where it is known.
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const int frameTop = windowHandle() ? windowHandle()->frameMargins().top() : 0;
    setGeometry(WindowPlacement::geometry(Twips::rect(1140, 1695, 6780, 5745), m_clientTop,
                                          available, frameTop));
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known once the window is on the screen.
    if (!event->spontaneous())
        placeOnScreen();
}

void Form1::paintEvent(QPaintEvent *)
{
    // The status area is not a control: its lines are drawn on the surface,
    // and drawn again whenever the window is exposed or scaled.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    m_statusArea->paint(painter);
}

QRect Form1::clientRect(const QRect &twips) const
{
    return Twips::rect(twips).translated(0, m_clientTop);
}

void Form1::addMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));

    // Mnemonics of their own: S, C and Q press the form's buttons.
    QMenu *file = m_menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("開く(&O)…"), this, &Form1::openDrill)
        ->setObjectName(QStringLiteral("actionOpen"));
    file->addAction(QStringLiteral("クラス分を作成(&V)…"), this, &Form1::makeClassSet)
        ->setObjectName(QStringLiteral("actionClassSet"));
    file->addAction(QStringLiteral("コードから作り直す(&R)…"), this, &Form1::remakeFromCode)
        ->setObjectName(QStringLiteral("actionRemake"));
    file->addAction(QStringLiteral("保存先のフォルダ(&D)…"), this, &Form1::chooseFolder)
        ->setObjectName(QStringLiteral("actionFolder"));
    file->addAction(QStringLiteral("保存先を開く(&E)"), this, &Form1::showFolder)
        ->setObjectName(QStringLiteral("actionShowFolder"));
    file->addSeparator();
    m_print = file->addAction(QStringLiteral("印刷(&P)…"), this, &Form1::printWorksheet);
    m_print->setObjectName(QStringLiteral("actionPrint"));
    m_print->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"), this, &Form1::Cancel_Click)
        ->setObjectName(QStringLiteral("actionQuit"));

    QMenu *options = m_menuBar->addMenu(QStringLiteral("オプション(&O)"));
    m_distinctPairs = options->addAction(QStringLiteral("同じ問題を出さない(&N)"));
    m_distinctPairs->setObjectName(QStringLiteral("actionDistinct"));
    m_distinctPairs->setCheckable(true);
    m_kindMenu = new KindMenu(*m_menuBar, *options, this);

    QMenu *help = m_menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("使い方(&U)"), this,
                    [this] { m_dialogs->showMessage(this, QStringLiteral("使い方"), usage()); })
        ->setObjectName(QStringLiteral("actionUsage"));
    help->addAction(
            QStringLiteral("バージョン情報(&A)"), this,
            [this] { m_dialogs->showMessage(this, QStringLiteral("バージョン情報"), about()); })
        ->setObjectName(QStringLiteral("actionAbout"));
}

// The second line names the kind of drill that 開始 and クラス分を作成 make.
void Form1::showKind()
{
    const QString text = KindMenu::describedKind(m_kindMenu->options().kind);
    if (text == m_label2->text())
        return;
    m_label2->setText(text);
    m_label2->setFont(LabelFit::forBox(atSize(font(), label2Points), text, m_label2->size(),
                                       m_label2->devicePixelRatioF()));
}

void Form1::openDrill()
{
    const QString fileName = m_dialogs->chooseDrillFile(this, QDir::currentPath());
    if (fileName.isEmpty())
        return;
    const DrillFileReader::Result read = DrillFileReader::readFile(fileName);
    clearStatus();
    const QString shown = QFileInfo(fileName).fileName();
    if (const auto *refusal = std::get_if<DrillFileReader::Refusal>(&read)) {
        // Refused as it stands: what could be printed before still can.
        const QString refused = QStringLiteral("%1 は開けませんでした。").arg(shown);
        showLine(statusLeft, statusTop, refused, shown);
        showLine(statusLeft, statusTop + statusLineStep, refusal->message(), {});
        beep();
        // A reason too long for the status area is read whole in a box.
        if (m_statusArea->layout(QFontMetricsF(font()), width()).cut)
            m_dialogs->showRefusal(this, QStringLiteral("ドリルのファイルを開く"),
                                   refused + u'\n' + refusal->message());
        return;
    }
    // Read from a file: no seed is known, and its pages carry its 照合番号.
    const DrillContent &content = std::get<DrillContent>(read);
    m_printable = {SheetDrills::of({{.content = content}}),
                   {QFileInfo(fileName).absoluteFilePath()}};
    m_print->setEnabled(true);
    showLine(statusLeft, statusTop,
             QStringLiteral("%1 (%2題)を開きました。").arg(shown).arg(content.problems.size()),
             shown);
    showLine(statusLeft, statusTop + statusLineStep, printHint(), {});
}

void Form1::showFolder()
{
    m_dialogs->showFolder(this, QDir::currentPath(), [this](const QString &why) {
        clearStatus();
        showLine(statusLeft, statusTop, QStringLiteral("保存先のフォルダを開けませんでした。"), {});
        if (!why.isEmpty())
            showLine(statusLeft, statusTop + statusLineStep, why, {});
        beep();
    });
}

void Form1::chooseFolder()
{
    const QString folder = m_dialogs->chooseFolder(this, QDir::currentPath());
    if (folder.isEmpty())
        return;
    // The runs take the name as typed, relative to this folder, exactly as
    // they take it relative to the folder the program started in.
    if (!QDir::setCurrent(folder)) {
        clearStatus();
        const QString shown = QDir::toNativeSeparators(folder);
        showLine(statusLeft, statusTop,
                 QStringLiteral("フォルダ「%1」に移れませんでした。").arg(shown), shown);
        beep();
        return;
    }
    setWindowTitle(
        QStringLiteral("tkmMaker - %1").arg(QDir::toNativeSeparators(QDir::currentPath())));
}

void Form1::printWorksheet()
{
    const PrintFlow::Outcome outcome = m_printFlow.run(this, m_printable);
    if (outcome.lines.isEmpty())
        return;
    showLines(outcome.lines);
    if (outcome.failed)
        beep();
}

void Form1::makeClassSet()
{
    const std::optional<QString> typed = m_dialogs->chooseVersions(this, [](const QString &text) {
        const auto versions = ClassSet::versionsFrom(text);
        const auto *why = std::get_if<QStringList>(&versions);
        return why ? why->join(u'\n') : QString();
    });
    if (!typed)
        return;
    DrillOrder order;
    order.input = {txtName->text(), Number->text(), Nanido->text()};
    order.options.distinctPairs = m_distinctPairs->isChecked();
    order.options.drill = m_kindMenu->options();
    order.versions = std::get<int>(ClassSet::versionsFrom(*typed));
    // Each drill is made again from its code when 印刷 paints it: no set is
    // held whole.
    order.keepMade = false;
    make(m_maker.plan(order), QStringLiteral("クラス分を作成"), {printHint()});
}

void Form1::remakeFromCode()
{
    // The dialog stays open until its code is one, or it is closed.
    const auto answer = m_dialogs->chooseCode(this, [](const QString &code) {
        const auto read = DrillMaker::readCode(code);
        const auto *why = std::get_if<QStringList>(&read);
        return why ? why->join(u'\n') : QString();
    });
    if (!answer)
        return;
    const RemakeCode code = std::get<RemakeCode>(DrillMaker::readCode(answer->first));
    const MakePlan plan = m_maker.plan(DrillOrder::fromCode(code, answer->second));
    // 開始 replaces its file as it always has; a code names a drill, and a
    // file of its name that holds another one is replaced only when asked.
    if (!plan.refused()) {
        const QString fileName = plan.drills.first().run.fileName;
        if (QFileInfo::exists(fileName) && !m_maker.holds(plan.drills.first(), fileName) &&
            !m_dialogs->confirm(
                this, QStringLiteral("コードから作り直す"),
                QStringLiteral("%1 はすでにあり、このコードのドリルではありません。\n"
                               "置き換えますか。")
                    .arg(QFileInfo(fileName).fileName())))
            return;
    }
    make(plan, QStringLiteral("コードから作り直す"), {printHint()});
}

void Form1::keepForPrinting(const QList<MadeDrill> &made)
{
    // The worksheet is made from the drills as they were made, in memory;
    // the files are kept by whole paths, as the folder of the following
    // runs may change, so that no PDF is saved onto one of them.
    PrintFlow::Printable printable;
    for (const MadeDrill &drill : made)
        printable.files << QFileInfo(drill.fileName).absoluteFilePath();
    // A set's drills are kept without their problems, and made again from
    // their codes, one at a time, as the worksheet asks for them.
    printable.drills = {int(made.size()), [this, made](int index) {
                            const MadeDrill &drill = made[index];
                            return SheetDrill{
                                drill.content.title.isEmpty() ? m_maker.contentOf(drill)
                                                              : drill.content,
                                drill.code, drill.version, drill.versions, drill.fingerprint};
                        }};
    m_printable = std::move(printable);
    m_print->setEnabled(true);
}

void Form1::showLines(const QStringList &lines, const QString &name, const QString &title)
{
    clearStatus();
    for (qsizetype i = 0; i < lines.size(); ++i)
        showLine(statusLeft, statusTop + int(i) * statusLineStep, lines[i], name);
    // Lines too many or too long for the status area are read whole in a box.
    if (!title.isEmpty() && m_statusArea->layout(QFontMetricsF(font()), width()).cut)
        m_dialogs->showRefusal(this, title, lines.join(u'\n'));
}

QString Form1::usage()
{
    return QStringLiteral(
        "1. ［ファイル名］に、作るドリルの名前を入れます。拡張子の .tkm は自動で付きます。\n"
        "2. ［問題数］に、問題の数を入れます。\n"
        "3. ［難易度］に、項の絶対値の上限を入れます。9 なら、-9 から 9 までの 0 "
        "でない数が出ます。\n"
        "4. "
        "［開始］を押すと、ドリルのファイルができます。［クリア］で入力を消し、［終了］で終わります"
        "。\n"
        "\n"
        "ファイルは、起動したフォルダにできます。［ファイル］の［保存先のフォルダ］で"
        "変えると、選んだフォルダがウィンドウの題名に出ます。\n"
        "［ファイル］の［印刷］で、最後に作ったドリル（または［開く］で開いたドリル）の"
        "問題用紙と解答を、両方またはどちらかだけ、印刷したり PDF に保存したりできます。\n"
        "［ファイル］の［クラス分を作成］で問題の違うドリルを何種類も作り、"
        "［コードから作り直す］で問題用紙に印刷された再作成コードから同じドリルを作り直せます。\n"
        "［オプション］の［同じ問題を出さない］を選ぶと、同じ数の組み合わせの問題を二度出しません"
        "。");
}

QString Form1::about()
{
    return QStringLiteral("tkmMaker %1\n"
                          "正の数・負の数の足し算ドリルを作成します。\n\n"
                          "ライセンス：GPL-3.0-or-later\n"
                          "（GNU General Public License バージョン 3 以降）\n\n"
                          "Qt %2 を使っています。")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
}

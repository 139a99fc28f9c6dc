// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "directinput.h"
#include "form1accessible.h"
#include "gothicfont.h"
#include "labelfit.h"
#include "statusarea.h"
#include "twips.h"
#include "wrappinglabel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr double windowPoints = 9.75;
constexpr double textBoxPoints = 9;

QFont atSize(QFont font, double points)
{
    font.setPointSizeF(points);
    return font;
}

// The status lines lie between the last box and the buttons.
constexpr int statusTopTwips = GenerationRun::statusFirstY;
constexpr int buttonsTopTwips = 4920;

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    Form1Accessible::installFactory();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("tkmMaker"));
    setFont(GothicFont::font(GothicFont::family(), windowPoints));
    // The client area, placed on the screen where the window manager lets it.
    setGeometry(Twips::rect(1140, 1695, 6780, 5745));
    setFixedSize(size());

    addLabel("Label3", QStringLiteral("TKM自動作成"), {2520, 360, 1815, 375}, 14.25, false);
    addLabel("Label2", QStringLiteral("正の数・負の数の加法"), {2040, 960, 2535, 255}, 12, false);

    // ファイル名, two ideographic spaces, a space, six ideographic spaces, then
    // the note in full-width parentheses: it wraps onto a line of its own.
    QLabel *Label4 =
        addLabel("Label4",
                 QStringLiteral("ファイル名\u3000\u3000 \u3000\u3000\u3000\u3000\u3000\u3000"
                                "（拡張子のTKMは要りません）"),
                 {840, 2040, 2655, 390}, windowPoints, true);
    txtName = addTextBox("txtName", {3720, 2040, 2055, 375}, Label4);

    QLabel *Label5 = addLabel("Label5", QStringLiteral("問題数（100以下）"), {840, 2880, 2175, 255},
                              11.25, true);
    Number = addTextBox("Number", {3720, 2760, 2055, 375}, Label5);

    QLabel *Label6 = addLabel("Label6", QStringLiteral("難易度（絶対値の上限）"),
                              {840, 3600, 2655, 450}, 11.25, true);
    Nanido = addTextBox("Nanido", {3720, 3480, 2055, 375}, Label6);

    MakeTkm = addButton("MakeTkm", QStringLiteral("開始(&S)"), {1080, 4920, 1215, 495});
    cmdClear = addButton("cmdClear", QStringLiteral("クリア(&C)"), {2760, 4920, 1215, 495});
    Cancel = addButton("Cancel", QStringLiteral("終了(&Q)"), {4440, 4920, 1215, 495});

    // Digits, the minus sign, Tab and Alt+S reach the number boxes at once,
    // also while the input method is on for the name.
    for (QLineEdit *numberBox : {Number, Nanido})
        DirectInput::applyTo(numberBox);

    const int statusTop = Twips::toPixels(statusTopTwips);
    m_statusArea = new StatusArea(
        this, QRect(0, statusTop, width(), Twips::toPixels(buttonsTopTwips) - statusTop));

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
                        bool growsToFitText)
{
    QLabel *label = growsToFitText ? new WrappingLabel(text, this) : new QLabel(text, this);
    label->setObjectName(QLatin1StringView(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect geometry = Twips::rect(twips);
    const QFont nominal = atSize(font(), points);
    if (growsToFitText) {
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
    box->setGeometry(Twips::rect(twips));
    // Screen readers announce the box with the label beside it.  The labels
    // have no mnemonics, so the buddy adds no shortcut.
    label->setBuddy(box);
    box->setAccessibleName(label->text().simplified());
    return box;
}

QPushButton *Form1::addButton(const char *name, const QString &text, const QRect &twips)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(Twips::rect(twips));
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
    m_run.run();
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

QString Form1::nameText() const
{
    return txtName->text();
}

QString Form1::numberText() const
{
    return Number->text();
}

QString Form1::nanidoText() const
{
    return Nanido->text();
}

void Form1::clearStatus()
{
    m_statusArea->clear();
    repaint(m_statusArea->band());
}

void Form1::drawStatusLine(int xTwips, int yTwips, const QString &text)
{
    m_statusArea->addLine(Twips::point(xTwips, yTwips), text, m_run.state().fileName);
    // At once, not when the event loop comes round: the run holds the loop
    // until it ends, and its first line must show while it works.
    repaint(m_statusArea->band());
}

void Form1::beep()
{
    QApplication::beep();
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

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheetprintdialog.h"

#include "worksheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Parts = SheetOptions::Parts;
using KeyForm = SheetOptions::KeyForm;

// The ids are what ties the buttons to the options: the constructor passes enum values (or 0 and
// 1) as ids, and chosenOptions() casts checkedId() back. The same id ends the object name, so the
// double-sided button is "sides1". The buttons get their parent when the row's layout is installed
// in a widget.
QHBoxLayout *radioRow(QButtonGroup *group, const QList<std::pair<QString, int>> &choices,
                      int checked, const char *namePrefix)
{
    auto *row = new QHBoxLayout;
    for (const auto &[text, id] : choices) {
        auto *button = new QRadioButton(text);
        button->setObjectName(QLatin1StringView(namePrefix) + QString::number(id));
        group->addButton(button, id);
        // `checked` must be one of the ids: otherwise no button is checked and checkedId() gives
        // -1, which is no option.
        button->setChecked(id == checked);
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

} // namespace

// Sets up each control from the worksheet's options, connects them, and lets remake() fill the
// preview at the end. The dialog works on its own m_worksheet, so the caller's is not laid out
// anew; the caller learns the outcome through choice().
SheetPrintDialog::SheetPrintDialog(const Worksheet &worksheet, QWidget *parent)
    : QDialog(parent), m_worksheet(worksheet)
{
    const SheetOptions &options = worksheet.options();
    setObjectName(u"sheetPrintDialog"_s);
    // Not 印刷 alone, which is the print dialog's title.
    setWindowTitle(u"印刷の設定："_s +
                   (worksheet.drillCount() > 0 ? worksheet.fileName(0) : QString()) +
                   (worksheet.drillCount() > 1 ? u" ほか"_s : QString()));

    // A button group is no widget, so no layout adopts it: the dialog is made its parent here.
    m_parts = new QButtonGroup(this);
    m_keyForm = new QButtonGroup(this);
    m_sides = new QButtonGroup(this);
    auto *choices = new QFormLayout;
    choices->addRow(u"印刷するもの："_s, radioRow(m_parts,
                                                  {{u"問題(&M)"_s, int(Parts::Problems)},
                                                   {u"解答(&K)"_s, int(Parts::Answers)},
                                                   {u"両方(&B)"_s, int(Parts::Both)}},
                                                  int(options.parts), "parts"));
    m_perPage = new QComboBox;
    m_perPage->setObjectName(u"perPage"_s);
    // The number itself is the item's data, so that chosenOptions() need not read it out of the
    // label.
    for (int count : SheetOptions::perPageChoices)
        m_perPage->addItem(u"%1 題"_s.arg(count), count);
    // findData() gives -1 for a count that is not offered; the first choice is then selected,
    // since an empty selection would be read back as 0 problems a page.
    m_perPage->setCurrentIndex(std::max(0, m_perPage->findData(options.perPage)));
    choices->addRow(u"1 ページの問題数(&N)："_s, m_perPage);
    m_paper = new QComboBox;
    m_paper->setObjectName(u"paper"_s);
    for (SheetOptions::Paper paper : SheetOptions::papers)
        // (The command line's name, but レター for Letter.)
        m_paper->addItem(paper == SheetOptions::Paper::Letter ? u"レター"_s
                                                              : SheetOptions::paperName(paper),
                         int(paper));
    // As above, a paper that is not in the list falls back to the first.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(int(options.paper))));
    choices->addRow(u"用紙(&A)："_s, m_paper);
    choices->addRow(u"解答の形："_s,
                    radioRow(m_keyForm,
                             {{u"問題用紙と同じ並び(&L)"_s, int(KeyForm::LikeTheSheet)},
                              {u"答えだけをまとめる(&C)"_s, int(KeyForm::Compact)}},
                             int(options.keyForm), "keyForm"));
    // Double-sided: each sheet and each key begins on the front of a leaf.
    choices->addRow(u"印刷する面："_s, radioRow(m_sides, {{u"両面(&D)"_s, 1}, {u"片面(&O)"_s, 0}},
                                                int(options.doubleSided), "sides"));
    for (QAbstractButton *button : m_sides->buttons())
        button->setToolTip(u"両面では、問題用紙と解答がどれも紙の表から始まるよう、"
                           u"必要なところに白紙のページが入ります。"_s);
    m_title = new QLineEdit(options.title);
    m_title->setObjectName(u"title"_s);
    m_title->setPlaceholderText(u"空欄ならドリルの題名"_s);
    choices->addRow(u"題名(&T)："_s, m_title);
    m_hint = new QCheckBox(u"例題から取ったヒントを入れる(&H)"_s);
    m_hint->setObjectName(u"hint"_s);
    m_hint->setChecked(options.hint);
    choices->addRow(u"ヒント："_s, m_hint);
    m_signedAnswers = new QCheckBox(u"正の答えに + を付ける(&G)"_s);
    m_signedAnswers->setObjectName(u"signedAnswers"_s);
    m_signedAnswers->setChecked(options.signedAnswers);
    m_signedAnswers->setToolTip(
        u"解答に +8、-3、0 のように書きます。ドリルのファイルは変わりません。"_s);
    choices->addRow(u"解答の符号："_s, m_signedAnswers);
    // The rows whose labels have a mnemonic take their fields as buddies.

    m_preview = new QLabel;
    m_preview->setObjectName(u"preview"_s);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setAccessibleName(u"印刷されるページの見本"_s);
    m_previous = new QPushButton(u"前のページ"_s);
    m_previous->setObjectName(u"previousPage"_s);
    m_next = new QPushButton(u"次のページ"_s);
    m_next->setObjectName(u"nextPage"_s);
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(u"pageLabel"_s);
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_previous);
    pages->addStretch();
    pages->addWidget(m_pageLabel);
    pages->addStretch();
    pages->addWidget(m_next);

    auto *buttons = new QDialogButtonBox;
    // This button and the next share the accept role, so the box's accepted() could not tell them
    // apart. Their own clicked() signals are connected instead, each with its action.
    QPushButton *print = buttons->addButton(u"印刷(&P)…"_s, QDialogButtonBox::AcceptRole);
    print->setObjectName(u"print"_s);
    QPushButton *save = buttons->addButton(u"PDF に保存(&S)…"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"savePdf"_s);
    buttons->addButton(u"閉じる"_s, QDialogButtonBox::RejectRole)->setObjectName(u"close"_s);
    print->setDefault(true);

    auto *box = new QGroupBox(u"印刷するものと用紙"_s);
    box->setLayout(choices);
    auto *left = new QVBoxLayout;
    left->addWidget(box);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(m_preview, 1);
    right->addLayout(pages);
    auto *both = new QHBoxLayout;
    both->addLayout(left);
    both->addLayout(right, 1);
    // Made with the dialog as parent, this layout becomes the dialog's own, and the widgets in the
    // layouts added to it become the dialog's children.
    auto *all = new QVBoxLayout(this);
    all->addLayout(both, 1);
    all->addWidget(buttons);

    // Connected after the controls have their first values: adding the first item to a combo box
    // already emits currentIndexChanged, and remake() would then read controls that do not exist
    // yet.
    connect(m_parts, &QButtonGroup::idClicked, this, &SheetPrintDialog::remake);
    connect(m_keyForm, &QButtonGroup::idClicked, this, &SheetPrintDialog::remake);
    connect(m_sides, &QButtonGroup::idClicked, this, &SheetPrintDialog::remake);
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &SheetPrintDialog::remake);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &SheetPrintDialog::remake);
    connect(m_title, &QLineEdit::textChanged, this, &SheetPrintDialog::remake);
    connect(m_hint, &QCheckBox::toggled, this, &SheetPrintDialog::remake);
    connect(m_signedAnswers, &QCheckBox::toggled, this, &SheetPrintDialog::remake);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(print, &QPushButton::clicked, this,
            [this] { finish(WindowDialogs::PrintChoice::Action::Print); });
    connect(save, &QPushButton::clicked, this,
            [this] { finish(WindowDialogs::PrintChoice::Action::SavePdf); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A page large enough to read, on whatever screen the window is.
    const QSize screen =
        (parent && parent->screen() ? parent->screen() : this->screen())->availableSize();
    // 1.414 is the height of an A-series sheet over its width: 1000 pixels of usable screen height
    // give a minimum of 424 by 600.
    m_preview->setMinimumSize(int(screen.height() * 0.6 / 1.414), int(screen.height() * 0.6));
    // The preview has no final size yet; showPage() falls back on the minimum size just set.
    remake();
}

SheetPrintDialog::~SheetPrintDialog() = default;

// Reads the controls as they stand, so the dialog must still exist when this is called. The action
// is the one finish() stored.
WindowDialogs::PrintChoice SheetPrintDialog::choice() const
{
    return {m_action, chosenOptions()};
}

// Counts the pages of the layout that the last remake() made.
int SheetPrintDialog::pageCount() const
{
    return m_worksheet.pageCount();
}

// The reverse of the constructor's setup. It starts from a default SheetOptions, so an option
// without a control here would fall back to its default: a new option needs a line in both places.
SheetOptions SheetPrintDialog::chosenOptions() const
{
    SheetOptions options;
    options.parts = Parts(m_parts->checkedId());
    options.perPage = m_perPage->currentData().toInt();
    options.paper = SheetOptions::Paper(m_paper->currentData().toInt());
    options.keyForm = KeyForm(m_keyForm->checkedId());
    options.doubleSided = m_sides->checkedId() == 1;
    // A title of spaces alone becomes empty, which the placeholder promises to treat as no title.
    options.title = m_title->text().trimmed();
    options.hint = m_hint->isChecked();
    options.signedAnswers = m_signedAnswers->isChecked();
    return options;
}

void SheetPrintDialog::remake()
{
    const SheetOptions options = chosenOptions();
    // The key's form means nothing without the key.
    for (QAbstractButton *button : m_keyForm->buttons())
        button->setEnabled(options.hasAnswers());
    // Disabled, the box keeps its tick and chosenOptions() still reads it, so the choice is there
    // again when the answers are.
    m_signedAnswers->setEnabled(options.hasAnswers());
    m_worksheet = m_worksheet.withOptions(options);
    // Back to the first page, as the old page number may mean another page, or none, in the new
    // layout.
    showPage(0);
}

// Paints one page at the preview's present size. Both remake() and resizeEvent() end here, as does
// each page button.
void SheetPrintDialog::showPage(int page)
{
    const int pages = pageCount();
    // Callers may pass a page out of range, but there must be at least one page: std::clamp needs
    // its upper bound no lower than 0. PrintFlow returns before opening the dialog when there are
    // no drills.
    m_page = std::clamp(page, 0, pages - 1);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pages - 1);
    m_pageLabel->setText(u"%1 / %2 ページ"_s.arg(m_page + 1).arg(pages) +
                         (m_worksheet.isBlankPage(m_page) ? u"（白紙）"_s : QString()));

    // The paper, white, its margins around the paint rectangle, at the
    // size of the preview.
    const QPageLayout layout = m_worksheet.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double ratio = devicePixelRatioF();
    // Before the first layout the label may be smaller than its minimum, hence the larger of the
    // two. This is in logical pixels; `ratio` turns it into the screen's own below.
    const QSize room = m_preview->size().expandedTo(m_preview->minimumSize()) - QSize(8, 8);
    // A whole number of dots an inch: an image keeps its resolution only as
    // such, and the sheet lays itself out on the size that resolution gives,
    // which must be the paper's for the preview to break where the print does.
    const double dpi = std::max(
        1.0, std::floor(std::min(room.width() / paper.width(), room.height() / paper.height()) *
                        ratio * 72));
    // A4 is 595 by 842 points. In a label of 424 by 600, the room is 416 by 592; the width
    // decides, 416 / 595 * 72 = 50.3, so 50 dpi, and the sheet becomes 413 by 585 pixels. With a
    // ratio of 2 it is 100 dpi.
    const double scale = dpi / 72;
    QImage sheet((paper.size() * scale).toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The part inside the margins is an image of its own, because the worksheet is painted on a
    // device the size of the paint rectangle, as on a printer.
    QImage area((paint.size() * scale).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    area.fill(Qt::white);
    // Points of the sheet become pixels of the preview through the image's
    // resolution.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    // 50 dpi is 1968.5 dots a metre, rounded to 1969, which reads back as 50.01 and so as 50
    // again. Set before the painter begins, which takes its font sizes from the resolution.
    area.setDotsPerMeterX(dotsPerMeter);
    area.setDotsPerMeterY(dotsPerMeter);
    {
        // The block ends this painter before `area` is drawn into the sheet.
        QPainter painter(&area);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_worksheet.paintPage(painter, area, m_page);
    }
    {
        QPainter painter(&sheet);
        // The margins' offset is in points, so it takes the same scale as the two images.
        painter.drawImage(paint.topLeft() * scale, area);
        painter.setPen(Qt::gray);
        // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and
        // height; without the -1 the right and bottom edges would fall outside the image.
        painter.drawRect(sheet.rect().adjusted(0, 0, -1, -1));
    }
    QPixmap pixmap = QPixmap::fromImage(sheet);
    // Makes the label show one image pixel for each screen pixel: at a ratio of 2, an image 800
    // pixels wide takes 400 logical ones.
    pixmap.setDevicePixelRatio(ratio);
    m_preview->setPixmap(pixmap);
}

// The pixmap is made for one size, so it is painted again; unlike remake(), this keeps the page
// shown and the layout.
void SheetPrintDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showPage(m_page);
}

void SheetPrintDialog::finish(WindowDialogs::PrintChoice::Action action)
{
    // Stored before accept(), which ends the dialog: whoever waits for that may call choice() at
    // once.
    m_action = action;
    accept();
}

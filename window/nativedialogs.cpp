// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nativedialogs.h"

#include "classset.h"
#include "directinput.h"
#include "filedialogdetails.h"
#include "folderopener.h"
#include "nothingremembered.h"
#include "remakecode.h"
#include "sheetprintdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A progress dialog that appears only when the job takes a while, and whose
// button stops it.  Painting and making drills run in the window's thread:
// the dialog lets the window repaint and take the click as each page or
// drill is done.
class DialogProgress : public WindowDialogs::Progress
{
public:
    // `unit`: what is counted, ページ or 種類.
    DialogProgress(QWidget *parent, const QString &label, const QString &unit)
        : m_label(label), m_unit(unit), m_dialog(label, u"キャンセル"_s, 0, 1, parent)
    {
        m_dialog.setWindowTitle(u"tkmMaker"_s);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_sinceEvents.start();
    }

    bool advance(int done, int total) override
    {
        m_dialog.setMaximum(std::max(total, 1));
        m_dialog.setLabelText(u"%1（%2 / %3 %4）"_s.arg(m_label).arg(done).arg(total).arg(m_unit));
        m_dialog.setValue(done);
        // Until the dialog shows, setValue() lets nothing through: the
        // window still repaints and answers the desktop meanwhile, and keeps
        // the teacher's keys and clicks for after the job.
        if (!m_dialog.isVisible() && m_sinceEvents.elapsed() >= 20) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_sinceEvents.start();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QString m_label;
    QString m_unit;
    QProgressDialog m_dialog;
    QElapsedTimer m_sinceEvents;
};

// The file the dialog chose, or nothing when it was cancelled.
QString chosen(QFileDialog &dialog)
{
    FileDialogDetails::applyTo(dialog);
    // An empty string stands for a cancelled dialog, and value(0) gives the same should the list
    // of files be empty, so callers need to test only for emptiness.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// Each file dialog goes before what keeps it from remembering.

QString NativeDialogs::chooseFolder(QWidget *parent, const QString &current)
{
    const NothingRemembered nothingRemembered;
    QFileDialog dialog(parent, QStringLiteral("保存先のフォルダ"), current);
    // Qt heeds ShowDirsOnly only in the Directory mode, so the two settings belong together.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}

// The second filter lets a drill with another suffix be picked, so the name returned need not end
// in .tkm. What the file holds is not looked at here.
QString NativeDialogs::chooseDrillFile(QWidget *parent, const QString &folder)
{
    const NothingRemembered nothingRemembered;
    QFileDialog dialog(parent, QStringLiteral("ドリルのファイルを開く"), folder,
                       QStringLiteral("ドリルのファイル (*.tkm);;すべてのファイル (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

void NativeDialogs::showFolder(QWidget *parent, const QString &folder,
                               std::function<void(const QString &why)> failed)
{
    if (!QFileInfo(folder).isDir()) {
        failed(QStringLiteral("フォルダ「%1」が見つかりません。")
                   .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    openFolder(parent, folder, [failed](const std::optional<QString> &why) {
        if (why)
            failed(*why);
    });
}

void NativeDialogs::showMessage(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text);
}

void NativeDialogs::showRefusal(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

// True comes back only for a click on はい. Closing the box or pressing Escape counts as いいえ,
// because the result is a comparison with that one button.
bool NativeDialogs::confirm(QWidget *parent, const QString &title, const QString &text)
{
    // No standard buttons are asked for, as both are added below with their own labels and
    // mnemonics.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(u"はい(&Y)"_s, QMessageBox::YesRole);
    // いいえ is the default, so that Enter pressed without reading does not agree to anything.
    box.setDefaultButton(box.addButton(u"いいえ(&N)"_s, QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<WindowDialogs::PrintChoice> NativeDialogs::choosePrint(QWidget *parent,
                                                                     const Worksheet &worksheet)
{
    SheetPrintDialog dialog(worksheet, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

QString NativeDialogs::choosePdfFile(QWidget *parent, const QString &suggested)
{
    const NothingRemembered nothingRemembered;
    QFileDialog dialog(parent, u"PDF に保存"_s, suggested, u"PDF (*.pdf)"_s);
    // Saving needs AnyFile as well, since the file usually does not exist yet. A name typed
    // without a suffix gets one: "drill1" becomes "drill1.pdf".
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(u"pdf"_s);
    return chosen(dialog);
}

std::optional<WindowDialogs::PrintTarget> NativeDialogs::choosePrinter(QWidget *parent,
                                                                       const QPageLayout &layout)
{
    // The printer is created before the dialog, which holds a plain pointer to it, and so outlives
    // it when the teacher cancels. On success its ownership passes to the caller within the
    // PrintTarget.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(false);
    // The sheet's layout is set before the dialog opens, so that the dialog starts from the
    // sheet's paper and not from the printer's default.
    printer->setPageLayout(layout);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(u"印刷"_s);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The sheet's margins on whatever paper the teacher chose, or the
    // printer's own where it cannot print as near the edge.
    QPageLayout chosen = printer->pageLayout();
    // Minimum and wanted margins can be compared only in one unit, so the chosen layout is
    // converted to the sheet's before its minimums are read.
    chosen.setUnits(layout.units());
    const QMarginsF least = chosen.minimumMargins();
    const QMarginsF wanted = layout.margins();
    // Each side is settled by itself. With 10 mm wanted and a printer that needs 12 mm at the
    // bottom but 5 mm elsewhere, the bottom becomes 12 mm and the others stay at 10 mm.
    printer->setPageMargins(QMarginsF(std::max(wanted.left(), least.left()),
                                      std::max(wanted.top(), least.top()),
                                      std::max(wanted.right(), least.right()),
                                      std::max(wanted.bottom(), least.bottom())),
                            layout.units());
    // When the dialog was told to print to a PDF file, only the name is handed back, with no
    // printer. PrintFlow::print() takes the null printer as its sign to go through savePdf().
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return PrintTarget{nullptr, printer->outputFileName()};
    return PrintTarget{std::move(printer), {}};
}

std::unique_ptr<WindowDialogs::Progress> NativeDialogs::showProgress(QWidget *parent,
                                                                     const QString &label)
{
    return std::make_unique<DialogProgress>(parent, label, u"ページ"_s);
}

std::unique_ptr<WindowDialogs::Progress> NativeDialogs::showSetProgress(QWidget *parent,
                                                                        const QString &label)
{
    return std::make_unique<DialogProgress>(parent, label, u"種類"_s);
}

namespace {

// A small dialog of a few boxes and 作成 / キャンセル, which checks one box
// when 作成 is pressed: a text that will not do keeps the dialog open, the
// text still in its box and selected, and the whole reason under it.
class CheckedDialog : public QDialog
{
public:
    CheckedDialog(QWidget *parent, const QString &title, const QString &intro)
        : QDialog(parent), m_form(new QFormLayout(this))
    {
        setWindowTitle(title);
        // Wide enough for a code and a reason of a few lines, and never
        // smaller than what it holds: the reason, when it appears, makes it
        // taller.
        setMinimumWidth(fontMetrics().horizontalAdvance(u"あ"_s) * 40);
        m_form->setSizeConstraint(QLayout::SetMinimumSize);
        auto *introLabel = new QLabel(intro);
        introLabel->setWordWrap(true);
        m_form->addRow(introLabel);
    }

    QLineEdit *addBox(const QString &label, const QString &objectName)
    {
        auto *box = new QLineEdit;
        box->setObjectName(objectName);
        m_form->addRow(label, box);
        return box;
    }

    // Shows the reason line and the buttons; `checked` is the box that
    // `refusal` reads.
    bool run(QLineEdit *checked, const WindowDialogs::Refusal &refusal)
    {
        auto *reason = new QLabel;
        reason->setObjectName(u"reason"_s);
        reason->setWordWrap(true);
        reason->setTextFormat(Qt::PlainText);
        reason->setVisible(false);
        m_form->addRow(reason);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::NoButton);
        buttons->addButton(u"作成(&M)"_s, QDialogButtonBox::AcceptRole);
        buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
        m_form->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, this, [=, this] {
            const QString why = refusal(checked->text());
            if (why.isEmpty())
                return accept();
            reason->setText(why);
            reason->setVisible(true);
            adjustSize();
            reason->setAccessibleName(why);
            checked->setFocus();
            checked->selectAll();
        });
        QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return exec() == QDialog::Accepted;
    }

private:
    QFormLayout *m_form;
};

} // namespace

std::optional<QString> NativeDialogs::chooseVersions(QWidget *parent, const Refusal &refusal)
{
    CheckedDialog dialog(
        parent, u"クラス分を作成"_s,
        u"問題の違うドリルを何種類作りますか（%1 から %2 まで）。\n"
        u"ファイル名の後に番号が付きます（40 種類なら -01 から -40）。"_s.arg(ClassSet::smallest)
            .arg(ClassSet::largest));
    QLineEdit *versions = dialog.addBox(u"種類の数(&N)："_s, u"versions"_s);
    versions->setText(u"40"_s);
    versions->selectAll();
    // Digits reach the box at once, also while the input method is on.
    DirectInput::applyTo(versions);
    if (!dialog.run(versions, refusal))
        return std::nullopt;
    return versions->text();
}

std::optional<std::pair<QString, QString>> NativeDialogs::chooseCode(QWidget *parent,
                                                                     const Refusal &refusal)
{
    CheckedDialog dialog(parent, u"コードから作り直す"_s,
                         u"問題用紙の下に印刷された再作成コードを入れてください。"_s);
    QLineEdit *code = dialog.addBox(u"再作成コード(&R)："_s, u"code"_s);
    code->setPlaceholderText(u"例：%1"_s.arg(QString::fromStdString(RemakeCode{20, 9}.text())));
    // No name is proposed: the drill of a code is rarely the one in the
    // main box.
    QLineEdit *fileName = dialog.addBox(u"ファイル名(&F)："_s, u"name"_s);
    if (!dialog.run(code, refusal))
        return std::nullopt;
    return std::pair{code->text(), fileName->text()};
}

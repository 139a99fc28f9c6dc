// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nativedialogs.h"

#include "classset.h"
#include "filedialogdetails.h"
#include "folderopener.h"
#include "nothingremembered.h"
#include "sheetprintdialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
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
// button stops it.  Painting runs in the window's thread: the dialog lets the
// window repaint and take the click as each page is done.
class DialogProgress : public WindowDialogs::Progress
{
public:
    DialogProgress(QWidget *parent, const QString &label)
        : m_label(label), m_dialog(label, u"キャンセル"_s, 0, 1, parent)
    {
        m_dialog.setWindowTitle(u"tkmMaker"_s);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }

    bool advance(int done, int total) override
    {
        m_dialog.setMaximum(std::max(total, 1));
        m_dialog.setLabelText(u"%1（%2 / %3 ページ）"_s.arg(m_label).arg(done).arg(total));
        m_dialog.setValue(done);
        return !m_dialog.wasCanceled();
    }

private:
    QString m_label;
    QProgressDialog m_dialog;
};

// The file the dialog chose, or nothing when it was cancelled.
QString chosen(QFileDialog &dialog)
{
    FileDialogDetails::applyTo(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// Each file dialog goes before what keeps it from remembering.

QString NativeDialogs::chooseFolder(QWidget *parent, const QString &current)
{
    const NothingRemembered nothingRemembered;
    QFileDialog dialog(parent, QStringLiteral("保存先のフォルダ"), current);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}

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

bool NativeDialogs::confirm(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(u"はい(&Y)"_s, QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(u"いいえ(&N)"_s, QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<WindowDialogs::PrintChoice>
NativeDialogs::choosePrint(QWidget *parent, const QList<SheetDrill> &drills,
                           const SheetOptions &options)
{
    SheetPrintDialog dialog(drills, options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

QString NativeDialogs::choosePdfFile(QWidget *parent, const QString &suggested)
{
    const NothingRemembered nothingRemembered;
    QFileDialog dialog(parent, u"PDF に保存"_s, suggested, u"PDF (*.pdf)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(u"pdf"_s);
    return chosen(dialog);
}

std::optional<WindowDialogs::PrintTarget> NativeDialogs::choosePrinter(QWidget *parent,
                                                                       const QPageLayout &layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(false);
    printer->setPageLayout(layout);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(u"印刷"_s);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The sheet's margins on whatever paper the teacher chose, or the
    // printer's own where it cannot print as near the edge.
    QPageLayout chosen = printer->pageLayout();
    chosen.setUnits(layout.units());
    const QMarginsF least = chosen.minimumMargins();
    const QMarginsF wanted = layout.margins();
    printer->setPageMargins(QMarginsF(std::max(wanted.left(), least.left()),
                                      std::max(wanted.top(), least.top()),
                                      std::max(wanted.right(), least.right()),
                                      std::max(wanted.bottom(), least.bottom())),
                            layout.units());
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return PrintTarget{nullptr, printer->outputFileName()};
    return PrintTarget{std::move(printer), {}};
}

std::unique_ptr<WindowDialogs::Progress> NativeDialogs::showProgress(QWidget *parent,
                                                                     const QString &label)
{
    return std::make_unique<DialogProgress>(parent, label);
}

int NativeDialogs::chooseVersions(QWidget *parent)
{
    // The buttons of the code's dialog: 作成 and キャンセル, not OK.
    QInputDialog dialog(parent);
    dialog.setWindowTitle(u"クラス分を作成"_s);
    dialog.setLabelText(
        u"問題の違うドリルを何種類作りますか（2 から %1 まで）。\n"
        u"ファイル名の後に、種類の数と同じ桁数の番号（-01、-02 …）が付きます。"_s.arg(
            ClassSet::largest));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(2, ClassSet::largest);
    dialog.setIntValue(40);
    dialog.setOkButtonText(u"作成(&M)"_s);
    dialog.setCancelButtonText(u"キャンセル"_s);
    return dialog.exec() == QDialog::Accepted ? dialog.intValue() : 0;
}

std::optional<std::pair<QString, QString>> NativeDialogs::chooseCode(QWidget *parent,
                                                                     const QString &name)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"コードから作り直す"_s);
    auto *code = new QLineEdit;
    code->setObjectName(u"code"_s);
    code->setPlaceholderText(u"例：400M-004G-1AS"_s);
    auto *fileName = new QLineEdit(name);
    fileName->setObjectName(u"name"_s);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::NoButton);
    buttons->addButton(u"作成(&M)"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(u"問題用紙の下に印刷された再作成コードを入れてください。"_s));
    form->addRow(u"再作成コード(&R)："_s, code);
    form->addRow(u"ファイル名(&F)："_s, fileName);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{code->text(), fileName->text()};
}

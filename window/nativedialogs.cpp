// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nativedialogs.h"

#include "drillcontent.h"
#include "filedialogdetails.h"
#include "nothingremembered.h"
#include "worksheet.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QUrl>

namespace {

// The file the dialog chose, or nothing when it was cancelled.
QString chosen(QFileDialog &dialog)
{
    FileDialogDetails::applyTo(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// Each dialog goes before what keeps it from remembering.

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

std::optional<QString> NativeDialogs::showFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("フォルダ「%1」が見つかりません。")
            .arg(QDir::toNativeSeparators(folder));
    // Qt gives up only when the desktop has no program that opens folders
    // (on Linux, xdg-open and the desktop's own), or it could not start it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return QStringLiteral("フォルダを開くプログラムが見つかりません。");
    return std::nullopt;
}

void NativeDialogs::printPreview(QWidget *parent, const DrillContent &drill)
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer's own paper where there is a printer; A4 where there is none.
    if (QPrinterInfo::defaultPrinter().isNull())
        printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(drill.fileName);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー: %1").arg(drill.fileName));
    // Large enough to read a page, on whatever screen the window is.
    if (parent && parent->screen())
        dialog.resize(parent->screen()->availableSize() * 0.8);
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&drill](QPrinter *target) {
            QPainter painter(target);
            Worksheet({SheetDrill{.content = drill}}, SheetOptions{}).paint(painter, *target);
        });
    dialog.exec();
}

void NativeDialogs::showMessage(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text);
}

void NativeDialogs::showRefusal(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

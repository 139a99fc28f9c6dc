// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filedialogdetails.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

namespace {

// The file-system model's column of the time a file was last changed.
constexpr int modifiedColumn = 3;

} // namespace

FileDialogDetails::FileDialogDetails(QFileDialog &dialog) : m_dialog(dialog) {}

void FileDialogDetails::applyTo(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return; // the platform's own dialog
    dialog.setProxyModel(new FileDialogDetails(dialog));
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The folder's files arrive from another thread, a little later.
    if (auto *files = dialog.findChild<QFileSystemModel *>())
        connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
            if (auto *proxy = qobject_cast<FileDialogDetails *>(dialog.proxyModel()))
                proxy->fitColumns();
        });
}

QVariant FileDialogDetails::data(const QModelIndex &index, int role) const
{
    // The model writes the date in the system's locale, which may be C or
    // English; the program is Japanese whatever it is.
    if (index.column() == modifiedColumn && role == Qt::DisplayRole)
        if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
            return QLocale().toString(files->lastModified(mapToSource(index)),
                                      QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

void FileDialogDetails::fitColumns()
{
    auto *details = m_dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    details->header()->resizeSections(QHeaderView::ResizeToContents);
    const int wanted =
        details->header()->length() + details->verticalScrollBar()->sizeHint().width();
    const int missing = wanted - details->viewport()->width();
    if (missing <= 0)
        return;
    const int room = m_dialog.screen() ? m_dialog.screen()->availableGeometry().width() : 0;
    m_dialog.resize(qMin(m_dialog.width() + missing, qMax(room, m_dialog.width())),
                    m_dialog.height());
}

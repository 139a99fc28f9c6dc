// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The list of files in Qt's own file dialog (where the desktop has no dialog
// of its own: Linux without a desktop's theme) as a teacher reads it: each
// column as wide as its longest text, so that every name and date shows
// whole, and the dates in Japanese whatever the locale says.  A proxy between
// the dialog's file-system model and its views; a native dialog lists its
// files as the platform does, and is left alone.
class FileDialogDetails : public QIdentityProxyModel
{
    Q_OBJECT

public:
    static void applyTo(QFileDialog &dialog);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    explicit FileDialogDetails(QFileDialog &dialog);
    // Widens the dialog to its columns, within the screen.
    void fitColumns();

    QFileDialog &m_dialog;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windowdialogs.h"

// The platform's own dialogs, file manager and printer, and the
// worksheet's page of choices (SheetPrintDialog).
class NativeDialogs : public WindowDialogs
{
public:
    QString chooseFolder(QWidget *parent, const QString &current) override;
    QString chooseDrillFile(QWidget *parent, const QString &folder) override;
    void showFolder(QWidget *parent, const QString &folder,
                    std::function<void(const QString &why)> failed) override;
    void showMessage(QWidget *parent, const QString &title, const QString &text) override;
    void showRefusal(QWidget *parent, const QString &title, const QString &text) override;
    bool confirm(QWidget *parent, const QString &title, const QString &text) override;
    // PrintFlow takes an empty result as the dialog closed: it keeps its earlier options and does
    // nothing more. A value carries the new options and whether to print or save.
    std::optional<PrintChoice> choosePrint(QWidget *parent, const Worksheet &worksheet) override;
    // PrintFlow passes a full path beside the first drill as `suggested`, and ends without a
    // message when an empty name comes back.
    QString choosePdfFile(QWidget *parent, const QString &suggested) override;
    // A target without a printer means printing to a file: PrintFlow then saves to its pdfFile as
    // it would any PDF.
    std::optional<PrintTarget> choosePrinter(QWidget *parent, const QPageLayout &layout) override;
    // The caller owns the Progress and holds it while the job runs; advance() returning false
    // stops the job.
    std::unique_ptr<Progress> showProgress(QWidget *parent, const QString &label) override;
    std::unique_ptr<Progress> showSetProgress(QWidget *parent, const QString &label) override;
    std::optional<QString> chooseVersions(QWidget *parent, const Refusal &refusal) override;
    std::optional<std::pair<QString, QString>> chooseCode(QWidget *parent,
                                                          const Refusal &refusal) override;
};

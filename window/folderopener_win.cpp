// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderopener.h"

#include <QDesktopServices>
#include <QUrl>

// The shell answers at once: Qt gives up only when it finds no program that
// opens folders, or could not start it.
void openFolder(QObject *, const QString &folder,
                std::function<void(const std::optional<QString> &why)> answered)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        answered(std::nullopt);
    else
        answered(QStringLiteral("フォルダを開くプログラムが見つかりません。"));
}

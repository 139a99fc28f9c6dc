// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderopener.h"

#include <QDir>
#include <QPointer>
#include <QProcess>

// Through xdg-open, as Qt itself opens a folder here, but waited for: Qt
// only starts it, and says nothing when it finds no file manager (exit
// status 3), which a desktop without one (a bare X session) gives.
void openFolder(QObject *context, const QString &folder,
                std::function<void(const std::optional<QString> &why)> answered)
{
    // The process ends with the window (killed, it finishes): then nothing
    // is answered.
    auto *opener = new QProcess(context);
    const QPointer<QObject> window(context);
    QObject::connect(context, &QObject::destroyed, opener, [opener] {
        opener->kill();
        opener->waitForFinished();
    });
    auto told = [window, answered](const std::optional<QString> &why) {
        if (window)
            answered(why);
    };
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({folder});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, told](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return; // (finished follows)
                         told(QStringLiteral("フォルダを開くプログラム（xdg-open）が"
                                             "ありません。xdg-utils を入れてください。"));
                         opener->deleteLater();
                     });
    QObject::connect(
        opener, &QProcess::finished, opener,
        [opener, folder, told](int status, QProcess::ExitStatus how) {
            opener->deleteLater();
            if (how == QProcess::NormalExit && status == 0)
                told(std::nullopt);
            else if (how == QProcess::NormalExit && status == 3)
                told(QStringLiteral("フォルダを開くファイルマネージャーがありません。"));
            else if (how == QProcess::NormalExit && status == 2)
                told(QStringLiteral("フォルダ「%1」が見つかりません。")
                         .arg(QDir::toNativeSeparators(folder)));
            else if (how == QProcess::NormalExit)
                told(QStringLiteral("ファイルマネージャーがフォルダを開けません"
                                    "でした（xdg-open の終了コード %1）。")
                         .arg(status));
            else
                told(QStringLiteral("フォルダを開くプログラム（xdg-open）が"
                                    "途中で終わりました。"));
        });
    opener->start();
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savemessages.h"

#include "safefile.h"

// Builds the sentences about a save by adding fixed endings to the caller's name for the file, or
// by returning fixed text. failed() joins them with the fields of a SaveFailure.
QString SaveMessages::created(const QString &what)
{
    return what + QStringLiteral("を作成しました。");
}

QString SaveMessages::notCreated(const QString &what)
{
    return what + QStringLiteral("を作成できませんでした。");
}

QString SaveMessages::oldFileKept()
{
    return QStringLiteral("前のファイルはそのまま残っています。");
}

QString SaveMessages::nothingCreated()
{
    return QStringLiteral("ファイルは作成していません。");
}

QStringList SaveMessages::failed(const QString &what, const SaveFailure &failure)
{
    QStringList lines = {notCreated(what), failure.reason};
    // The backup is named only when the old file was not kept; with neither, the list has two
    // lines.
    if (failure.oldFileKept)
        lines << oldFileKept();
    else if (!failure.backup.isEmpty())
        lines << QStringLiteral("前のファイルは「%1」に残してあります。").arg(failure.backup);
    return lines;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

struct SaveFailure;

// The sentences that say what became of a file, each written here once: the
// window's status lines, the command line and the worksheet's save all say
// them in the same words.  `what` names the file as the user knows it, such as
// "drill1.tkm (20題)".
namespace SaveMessages {

QString created(const QString &what);    // drill1.tkm (20題)を作成しました。
QString notCreated(const QString &what); // drill1.tkm (20題)を作成できませんでした。
QString oldFileKept();                   // 前のファイルはそのまま残っています。
QString nothingCreated();                // ファイルは作成していません。

// A save that failed: notCreated(what), the reason, and oldFileKept() when
// an old file of that name is still there, or where its bytes are kept when
// they could not be put back.
QStringList failed(const QString &what, const SaveFailure &failure);

} // namespace SaveMessages

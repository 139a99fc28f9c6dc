// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The entries of the process's descriptor folder: /proc/self/fd on Linux,
// /dev/fd on the BSDs and macOS.

#include "openhandles.h"

#include <QDir>

int openHandleCount()
{
    const QString folder = QDir(QStringLiteral("/proc/self/fd")).exists()
                               ? QStringLiteral("/proc/self/fd")
                               : QStringLiteral("/dev/fd");
    return int(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

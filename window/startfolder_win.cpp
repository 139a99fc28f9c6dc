// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

// Moves the process to Documents only when its working folder is the executable's own.
void chooseStartFolder()
{
    if (QDir::current() != QDir(QCoreApplication::applicationDirPath()))
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A location that is empty or cannot be created leaves the working folder as it was.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        QDir::setCurrent(documents);
}

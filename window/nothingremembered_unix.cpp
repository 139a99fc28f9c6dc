// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nothingremembered.h"

#include <QSettings>

NothingRemembered::NothingRemembered()
{
    // A folder under a file that is not a folder: no one, root included, can
    // read or write settings there, and QSettings gives up without a word.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

NothingRemembered::~NothingRemembered() = default;

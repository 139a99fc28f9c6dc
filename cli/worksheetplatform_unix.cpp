// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetplatform.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

QStringList WorksheetPlatform::moduleCandidates()
{
    const QString name = u"tkmmaker-worksheet"_s;
    // Beside the command in the build tree, where it is installed otherwise;
    // the loader's own search last, where /proc is not (macOS).
    const QString bin = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
    if (bin.isEmpty())
        return {name};
    return {bin + u'/' + name, bin + QStringLiteral("/" TKM_WORKSHEET_MODULE_FROM_BIN "/") + name,
            name};
}

void WorksheetPlatform::chooseQtPlatform()
{
    // The sheet goes to a file and is never shown.  X11 and Wayland would
    // need a display; the offscreen platform has the system's fonts without.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

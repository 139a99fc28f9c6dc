// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tkmMaker: one window that writes drill files of signed-integer addition.

#include "appicon.h"
#include "form1.h"
#include "processsetup.h"
#include "qtjapanese.h"
#include "startfolder.h"
#include "tkmversion.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProcessSetup::prepare();
    QApplication app(argc, argv);
    QtJapanese::install();
    QApplication::setApplicationName(QStringLiteral("tkmMaker"));
    QApplication::setApplicationVersion(QStringLiteral(TKM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.tkmmaker"));
    QApplication::setWindowIcon(applicationIcon());
    chooseStartFolder();

    Form1 form;
    form.show();
    return app.exec();
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the window's start: a bare Qt window of the size of tkmMaker's,
// with one Japanese label in the default font.  With firstframe.cpp it ends
// at its first frame.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(452, 383);
    QLabel label(QStringLiteral("TKM自動作成"), &window);
    label.move(168, 24);
    window.show();
    return app.exec();
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appicon.h"

// Builds one QIcon from square PNG resources; size 16, for instance, registers
// :/icons/tkmmaker-16.png as 16×16.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tkmmaker-%1.png").arg(size), QSize(size, size));
    return icon;
}

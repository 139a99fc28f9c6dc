// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gothicfont.h"

#include <QFont>
#include <QStringList>

QFont gothicFont(double pointSize)
{
    QFont font;
    font.setFamilies({
        QStringLiteral("ＭＳ ゴシック"),
        QStringLiteral("MS Gothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("VL Gothic"),
    });
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

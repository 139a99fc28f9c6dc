// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gothicfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

// clang-format off
// Each under its English name and, where it has one, the Japanese name that a
// Japanese Windows lists it by.
const QStringList preferredFamilies = {
    // Drawn to ＭＳ ゴシック's metrics: the layout shows as designed.
    QStringLiteral("ＭＳ ゴシック"),
    QStringLiteral("MS Gothic"),
    QStringLiteral("IPAGothic"),
    QStringLiteral("IPAゴシック"),
    QStringLiteral("TakaoGothic"),
    QStringLiteral("VL Gothic"),
    QStringLiteral("VL ゴシック"),
    // Other metrics: taller lines, proportional Latin letters.
    QStringLiteral("IPAexGothic"),
    QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("Source Han Sans JP"),
    QStringLiteral("Yu Gothic"),
    QStringLiteral("游ゴシック"),
    QStringLiteral("Meiryo"),
    QStringLiteral("メイリオ"),
    QStringLiteral("Noto Sans Mono CJK JP"),
};
// clang-format on

// Among faces not in the list: never the Chinese or Korean cut of a CJK
// family while another face will do (they draw many kanji in other forms),
// and a sans-serif face before a serif one.
int fallbackRank(const QString &family)
{
    int rank = 0;
    const QStringList words = family.split(u' ');
    for (const char *otherCut : {"SC", "TC", "HK", "KR", "CN", "TW"})
        if (words.contains(QLatin1StringView(otherCut)))
            rank -= 2;
    for (const char *mark : {"Gothic", "ゴシック", "Sans"})
        if (family.contains(QString::fromUtf8(mark), Qt::CaseInsensitive))
            return rank + 1;
    return rank;
}

} // namespace

QString GothicFont::family()
{
    // Exact names of installed families only: the font database would also
    // answer yes for a name that fontconfig merely aliases to some other face
    // ("MS Gothic" on many Linux systems), and the choice would then depend on
    // the machine's alias rules.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString &preferred : preferredFamilies)
        for (const QString &installed : japanese)
            if (installed.compare(preferred, Qt::CaseInsensitive) == 0)
                return installed;
    QString best;
    for (const QString &installed : japanese)
        if (best.isEmpty() || fallbackRank(installed) > fallbackRank(best))
            best = installed;
    return best;
}

QFont GothicFont::font(const QString &family, double pointSize)
{
    QFont font;
    QStringList families = preferredFamilies;
    if (!family.isEmpty())
        families.prepend(family);
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

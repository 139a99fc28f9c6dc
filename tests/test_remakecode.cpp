// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a worksheet prints to tie it to its drill: the 再作成コード, which
// makes the drill again and must stay readable by every later version of the
// program (it is on paper), the 照合番号 of a drill's content, and the names
// and seeds of a class set.

#include "classset.h"
#include "contentfingerprint.h"
#include "drillcontent.h"
#include "remakecode.h"

#include "qtprinters.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void PrintTo(const RemakeCode &code, std::ostream *out)
{
    *out << "{" << code.count << ", " << code.difficulty << ", " << code.distinctPairs << ", "
         << code.seed << "}";
}

namespace {

const QRegularExpression printedForm(u"^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{1,4})+$"_s);

} // namespace

TEST(RemakeCode, EveryDrillComesBackFromItsText)
{
    const QList<RemakeCode> codes = {
        {20, 9, false, 42},
        {0, 0, false, 0},
        {-32768, -32768, true, 1},
        {32767, 32767, true, ~quint64(0)},
        {100, -3, false, 1786000000123456789ull}, // a seed from the clock
        {1, 1, true, 31},
        {1, 1, true, 32},
    };
    for (const RemakeCode &code : codes) {
        const QString text = code.text();
        EXPECT_TRUE(printedForm.match(text).hasMatch()) << text.toStdString();
        EXPECT_EQ(RemakeCode::fromText(text), code) << text.toStdString();
    }
    // Short for a small seed, at most 22 symbols for any.
    EXPECT_EQ((RemakeCode{20, 9, false, 42}.text().size()), 13);
    EXPECT_EQ((RemakeCode{1, 1, false, ~quint64(0)}.text().remove(u'-').size()), 22);
}

TEST(RemakeCode, TheTextIsPinned)
{
    // Printed codes must be read by every later version: this never changes.
    EXPECT_EQ((RemakeCode{20, 9, false, 42}.text()), u"400M-004G-1AS"_s);
    EXPECT_EQ((RemakeCode{32767, -1, true, 1786000000123456789ull}.text()),
              u"6ZZZ-ZZZG-1HJ9-5H6C-39K8-ND"_s);
}

TEST(RemakeCode, TypedLeniently)
{
    const RemakeCode code{20, 9, false, 42};
    for (const QString &typed : {u"400M-004G-1AS"_s, u"400m004g 1as"_s, u"4oom-oo4g-ias"_s,
                                 u"4OOM-OO4G-LAS"_s, u"400M004G1AS"_s})
        EXPECT_EQ(RemakeCode::fromText(typed), code) << typed.toStdString();
}

TEST(RemakeCode, EveryMistypedSymbolIsRefused)
{
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (const RemakeCode &code :
         {RemakeCode{20, 9, false, 42}, RemakeCode{-5, 300, true, 77777}}) {
        const QString text = code.text();
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == u'-')
                continue;
            for (char symbol : std::string_view(symbols)) {
                QString typed = text;
                typed[at] = QLatin1Char(symbol);
                if (typed != text) {
                    EXPECT_FALSE(RemakeCode::fromText(typed)) << typed.toStdString();
                }
            }
        }
    }
}

TEST(RemakeCode, WhatIsNoCodeIsRefused)
{
    const QString good = RemakeCode{20, 9, false, 42}.text();
    for (const QString &text :
         QStringList{QString(), u"400M"_s, u"400M-004G"_s, good + u"0"_s, good.chopped(1) + u"U"_s,
                     u"400M-004G-1A*"_s,
                     // a seed of 65 bits, with a check symbol that fits it
                     RemakeCode{20, 9, false, 0}.text().first(9) + u"ZZZZZZZZZZZZZ"_s})
        EXPECT_FALSE(RemakeCode::fromText(text)) << text.toStdString();
    // A head of another layout than this program writes.
    EXPECT_FALSE(RemakeCode::fromText(u"000M-004G-1A"_s + good.right(1)));
}

TEST(ContentFingerprint, TheSameProblemsGiveTheSameNumberAndOthersAnother)
{
    DrillContent drill;
    drill.fileName = u"drill1.tkm"_s;
    drill.problems = {{5, -2, 3, 3, u"(+5)+(-2) = "_s}, {-7, 1, -6, 12, u"(-7)+(+1) = "_s}};
    const QString number = ContentFingerprint::of(drill);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}$"_s)
                    .match(number)
                    .hasMatch())
        << number.toStdString();
    EXPECT_EQ(number, u"FTWX-G9QH"_s); // pinned: printed keys are matched by it

    DrillContent renamed = drill;
    renamed.fileName = u"other.tkm"_s;
    EXPECT_EQ(ContentFingerprint::of(renamed), number);

    DrillContent otherTerm = drill;
    otherTerm.problems[1].term2 = 2;
    DrillContent otherPraise = drill;
    otherPraise.problems[0].praiseRow = 4;
    DrillContent swapped = drill;
    swapped.problems.swapItemsAt(0, 1);
    DrillContent shorter = drill;
    shorter.problems.removeLast();
    for (const DrillContent &other : {otherTerm, otherPraise, swapped, shorter})
        EXPECT_NE(ContentFingerprint::of(other), number);
}

TEST(ContentFingerprint, ALongDrillIsHashedAsItsTextWhole)
{
    // Many problems, so that the text passes through its buffer in parts.
    DrillContent drill;
    QByteArray text = "tkmMaker drill 1\n";
    for (int i = 0; i < 3000; ++i) {
        const qint16 term1 = qint16(-32768 + i * 7);
        const qint16 term2 = qint16(32767 - i * 13);
        const int row = 1 + i % 20;
        drill.problems.append({term1, term2, term1 + term2, row, QString()});
        text += QByteArray::number(term1) + ' ' + QByteArray::number(term2) + ' ' +
                QByteArray::number(row) + '\n';
    }
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    quint64 bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = bits << 8 | quint8(digest[i]);
    QString expected;
    for (int i = 7; i >= 0; --i) {
        expected += QLatin1Char("0123456789ABCDEFGHJKMNPQRSTVWXYZ"[bits >> (5 * i) & 31]);
        if (i == 4)
            expected += u'-';
    }
    EXPECT_EQ(ContentFingerprint::of(drill), expected);
}

TEST(ClassSet, NamesArePaddedToTheWidthOfTheCount)
{
    EXPECT_EQ(ClassSet::memberName(u"drill"_s, 7, 40), u"drill-07"_s);
    EXPECT_EQ(ClassSet::memberName(u"drill"_s, 40, 40), u"drill-40"_s);
    EXPECT_EQ(ClassSet::memberName(u"d"_s, 3, 9), u"d-3"_s);
    EXPECT_EQ(ClassSet::memberName(u"d"_s, 5, 100), u"d-005"_s);
    EXPECT_EQ(ClassSet::memberName(u"組/小テスト"_s, 12, 999), u"組/小テスト-012"_s);
}

TEST(ClassSet, EveryMemberHasASeedOfItsOwnThatTheSetsSeedMakesAgain)
{
    for (quint64 setSeed : {quint64(0), quint64(42), ~quint64(0)}) {
        QSet<quint64> seeds;
        for (int version = 1; version <= ClassSet::largest; ++version)
            seeds << ClassSet::memberSeed(setSeed, version);
        EXPECT_EQ(seeds.size(), ClassSet::largest);
    }
    // Pinned: a set made from a seed is the same set in every later version.
    EXPECT_EQ(ClassSet::memberSeed(42, 1), 0xbdd732262feb6e95ull);
}

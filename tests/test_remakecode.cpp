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

#include <QRegularExpression>
#include <QSet>

#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void PrintTo(const RemakeCode &code, std::ostream *out)
{
    *out << "{" << code.count << ", " << code.difficulty << ", " << code.distinctPairs << ", "
         << code.seed << ", kind " << int(code.kind) << "/" << int(code.kindOptions) << "}";
}

namespace {

const QRegularExpression printedForm(u"^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{1,4})+$"_s);

std::u16string u16(const std::string &ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

RemakeCode::Refusal refusalOf(const std::u16string &typed)
{
    const auto read = RemakeCode::read(typed);
    if (std::holds_alternative<RemakeCode>(read))
        return RemakeCode::Refusal(-1);
    return std::get<RemakeCode::Refused>(read).refusal;
}

const QList<RemakeCode> someCodes = {
    {20, 9, false, 42},
    {0, 0, false, 0},
    {-32768, -32768, true, 1},
    {32767, 32767, true, ~quint64(0)},
    {100, -3, false, 1786000000123456789ull}, // a seed from the clock
    {1, 1, true, 1023},
    {1, 1, true, 1024},
    {35, 9, false, 0xbdd732262feb6e95ull}, // a drill of a class set
};

} // namespace

TEST(RemakeCode, EveryDrillComesBackFromItsText)
{
    for (const RemakeCode &code : someCodes) {
        const std::string text = code.text();
        EXPECT_TRUE(printedForm.match(QString::fromStdString(text)).hasMatch()) << text;
        EXPECT_EQ(RemakeCode::fromText(u16(text)), code) << text;
    }
    // Short for a small seed, at most 26 symbols for any.
    EXPECT_EQ((RemakeCode{20, 9, false, 42}.text().size()), 17u);
    EXPECT_EQ(
        (QString::fromStdString(RemakeCode{1, 1, false, ~quint64(0)}.text()).remove(u'-').size()),
        26);
}

TEST(RemakeCode, TheTextIsPinned)
{
    // Printed codes must be read by every later version: this never changes.
    EXPECT_EQ((RemakeCode{20, 9, false, 42}.text()), "8000-0180-091A-03");
    EXPECT_EQ((RemakeCode{32767, -1, true, 1786000000123456789ull}.text()),
              "A001-ZZZZ-ZZ01-HJ95-H6C3-9K8N-14");
}

TEST(RemakeCode, TypedLeniently)
{
    const RemakeCode code{20, 9, false, 42};
    const QString printed = QString::fromStdString(code.text());
    QString fullWidth;
    for (QChar c : printed)
        fullWidth += c == u'-' ? QChar(u'－') : QChar(c.unicode() + 0xFEE0);
    QString misread = printed;
    misread.replace(u'0', u'O').replace(u'1', u'l');
    for (const QString &typed :
         {printed, printed.toLower(), QString(printed).remove(u'-'),
          QString(printed).replace(u'-', u' '), misread, fullWidth,
          QString(fullWidth).replace(u'－', u'\u3000'), QString(printed).replace(u'-', u'ー')})
        EXPECT_EQ(RemakeCode::fromText(typed.toStdU16String()), code) << typed.toStdString();
}

TEST(RemakeCode, EverySingleSlipIsRefused)
{
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    using Refusal = RemakeCode::Refusal;
    for (const RemakeCode &code : someCodes) {
        std::string text = code.text();
        std::erase(text, '-');
        SCOPED_TRACE(text);
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string dropped = text;
            dropped.erase(at, 1);
            // Said so, unless the slip happens to make a code of the earlier
            // form, which is refused too.
            const auto missingOrExtra = [](Refusal refusal) {
                return refusal == Refusal::SymbolMissingOrExtra || refusal == Refusal::OldForm;
            };
            EXPECT_PRED1(missingOrExtra, refusalOf(u16(dropped))) << dropped;
            for (char symbol : std::string_view(symbols)) {
                std::string added = text;
                added.insert(at, 1, symbol);
                EXPECT_PRED1(missingOrExtra, refusalOf(u16(added))) << added;
                std::string changed = text;
                changed[at] = symbol;
                if (changed != text) {
                    EXPECT_FALSE(RemakeCode::fromText(u16(changed))) << changed;
                }
            }
            // Two symbols swapped, next to each other or not.
            for (std::size_t other = at + 1; other < text.size(); ++other) {
                std::string swapped = text;
                std::swap(swapped[at], swapped[other]);
                if (swapped != text) {
                    EXPECT_FALSE(RemakeCode::fromText(u16(swapped))) << swapped;
                }
            }
        }
    }
}

TEST(RemakeCode, WhatIsNoCodeIsRefusedWithItsReason)
{
    using Refusal = RemakeCode::Refusal;
    const std::string good = RemakeCode{20, 9, false, 42}.text();
    // clang-format off
    const struct {
        std::u16string typed;
        Refusal refusal;
        const char *reason;
    } cases[] = {
        {u"", Refusal::Empty, "再作成コードが入っていません。"},
        {u" - ", Refusal::Empty, "再作成コードが入っていません。"},
        {u16(good.substr(0, 16)) + u"U", Refusal::NotASymbol, "「U」は再作成コードに使われない文字です。"},
        {u"8A00-04G0-あ", Refusal::NotASymbol, "「あ」は再作成コードに使われない文字です。"},
        {u"8A00-04G0-9101", Refusal::TooShort, "再作成コードが短すぎます（12 文字あります）。"},
        {u16(good) + u"00000000000000", Refusal::TooLong, "再作成コードが長すぎます（28 文字あります）。"},
        {u16(good.substr(0, 16)), Refusal::SymbolMissingOrExtra,
         "再作成コードの文字が 1 つ足りないか、1 つ多いようです（13 文字あります）。"},
        // The form before this one, which caught no dropped symbol.
        {u"400M-004G-1AS", Refusal::OldForm,
         "以前の形式の再作成コードです。この版では、このコードからは作り直せません。"},
        {u"6ZZZ-ZZZG-1HJ9-5H6C-39K8-ND", Refusal::OldForm,
         "以前の形式の再作成コードです。この版では、このコードからは作り直せません。"},
        // A kind of drill of a later version: its field is in every code.
        {u16(RemakeCode{20, 9, false, 42, 3, 1}.text()), Refusal::UnknownForm,
         "新しい版の tkmMaker の再作成コードです。この版では作り直せません。"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.typed).toStdString());
        const auto read = RemakeCode::read(c.typed);
        ASSERT_TRUE(std::holds_alternative<RemakeCode::Refused>(read));
        EXPECT_EQ(std::get<RemakeCode::Refused>(read).refusal, c.refusal);
        EXPECT_EQ(std::get<RemakeCode::Refused>(read).reason(), c.reason);
    }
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

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number helpers: the numeric value of a typed text, its 16-bit
// conversion, and the two integer texts.

#include "integertext.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// -12.5, 0, 7: the number as its digits give it.
std::string decimalText(const DecimalNumber &number)
{
    std::string text = number.negative ? "-" : "";
    text += number.wholeDigits.empty() ? "0" : number.wholeDigits;
    if (!number.fractionDigits.empty())
        text += "." + number.fractionDigits;
    return text;
}

std::string utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toStdString();
}

} // namespace

TEST(NumericValue, ReadsTheNumberThatTheTextBeginsWith)
{
    // clang-format off
    const struct {
        const char16_t *text;
        const char *value;
    } cases[] = {
        {u"20", "20"},      {u"2.5", "2.5"},    {u"3.5", "3.5"},    {u"12abc", "12"},
        {u"abc", "0"},      {u"", "0"},         {u"-3", "-3"},      {u"+7", "7"},
        {u"0", "0"},        {u"007", "7"},      {u"1.", "1"},       {u"1.50", "1.5"},
        {u"-", "0"},        {u"+", "0"},        {u".", "0"},        {u"-.", "0"},
        {u"1.2.3", "1.2"},  {u"--3", "0"},      {u"+-3", "0"},      {u"1e3", "1"},
        {u"12 34", "12"},   {u" 12", "0"},      {u"1,000", "1"},    {u"9x", "9"},
        {u"-0", "0"},       {u"-0.0", "0"},     {u"３", "3"},
        // A digit must follow the sign: a point cannot begin the number.
        {u".6", "0"},       {u"-.6", "0"},      {u"+.5", "0"},      {u".5", "0"},
        {u"00000000000000000000002.5", "2.5"},
        {u"2.5000000000000000001", "2.5000000000000000001"},
        // Full-width forms, as typed with a Japanese input method.
        {u"２０", "20"},    {u"－３", "-3"},    {u"１２．５", "12.5"}, {u"＋７", "7"},
        {u"２0", "20"},     {u"−５", "-5"},     {u"１２ａｂｃ", "12"}, {u"．５", "0"},
        {u"99999", "99999"}, {u"-40000", "-40000"},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(decimalText(numericValue(c.text)), c.value) << utf8(c.text);
}

TEST(NumericValue, ConvertsTo16BitsRoundingHalfToEvenOnTheDigits)
{
    // The texts of the input boxes as the run converts them; the run's own
    // tests take the count from here.
    // clang-format off
    const struct {
        const char16_t *text;
        std::optional<qint16> value;
    } cases[] = {
        {u"2.5", 2},        {u"3.5", 4},        {u"12abc", 12},     {u"abc", 0},
        {u"", 0},           {u"-3", -3},        {u"２０", 20},      {u"150", 150},
        {u"0.5", 0},        {u"1.5", 2},        {u"-0.5", 0},       {u"-1.5", -2},
        {u"-2.5", -2},      {u"0.49", 0},       {u"0.51", 1},       {u"2.4", 2},
        {u"2.6", 3},        {u"-2.6", -3},      {u"0.4999999999999999999", 0},
        // A double would take these to the tie or past it.
        {u"2.5000000000000000001", 3},          {u"3.4999999999999999999", 3},
        {u"0.50000000000000000001", 1},         {u"-2.5000000000000000001", -3},
        {u"00000000000000000000002.5", 2},      {u"2.50000000000000000000", 2},
        {u".6", 0},         {u"-.6", 0},        {u"+.5", 0},
        {u"32767", 32767},  {u"32767.4999", 32767}, {u"32767.5", std::nullopt},
        {u"-32768", -32768}, {u"-32768.5", -32768}, {u"-32768.50001", std::nullopt},
        {u"-32769", std::nullopt}, {u"40000", std::nullopt}, {u"99999.9", std::nullopt},
        {u"100000", std::nullopt}, {u"000000000032767", 32767},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(toInt16(numericValue(c.text)), c.value) << utf8(c.text);
}

TEST(NumericValue, HundredsOfDigitsAreReadExactly)
{
    const QString nines(400, u'9');
    const DecimalNumber huge = numericValue(nines);
    EXPECT_EQ(huge.wholeDigits, nines.toStdString());
    EXPECT_EQ(toInt16(huge), std::nullopt);
    const DecimalNumber hugeBelow = numericValue(QString(u'-' + nines));
    EXPECT_TRUE(hugeBelow.negative);
    EXPECT_EQ(toInt16(hugeBelow), std::nullopt); // refused as too small, not as 0

    // Leading zeros by the hundred are nothing; a 1 after 400 zeros of the
    // fraction still tips a half over.
    const QString zeros(400, u'0');
    EXPECT_EQ(toInt16(numericValue(QString(zeros + u"12"))), 12);
    EXPECT_EQ(toInt16(numericValue(QString(u"0." + zeros + u'1'))), 0);
    EXPECT_EQ(toInt16(numericValue(QString(u"4.5" + zeros + u'1'))), 5);
    EXPECT_EQ(toInt16(numericValue(QString(u"4.5" + zeros))), 4);
    EXPECT_EQ(toInt16(numericValue(QString(u"4.4" + QString(400, u'9')))), 4);
}

TEST(IntegerTexts, PlainAndLeadingSpaceForms)
{
    // clang-format off
    const struct {
        int value;
        const char *plain;
        const char *leadingSpace;
    } cases[] = {{7, "7", " 7"},           {0, "0", " 0"},
                 {-3, "-3", "-3"},         {12, "12", " 12"},
                 {-32768, "-32768", "-32768"}, {65534, "65534", " 65534"},
                 {-65536, "-65536", "-65536"},
                 // The longest texts that an integer text has room for.
                 {-9999999, "-9999999", "-9999999"}, {9999999, "9999999", " 9999999"},
                 {1000000, "1000000", " 1000000"}};
    // clang-format on
    for (const auto &c : cases) {
        EXPECT_EQ(plainIntegerText(c.value), QLatin1StringView(c.plain));
        EXPECT_EQ(IntegerText::leadingSpace(c.value).view(), c.leadingSpace);
        EXPECT_EQ(IntegerText::plain(c.value).view(), c.plain);
    }
}

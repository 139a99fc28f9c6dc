// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The number helpers: rounding, the 16-bit conversion, the numeric value of a
// typed text and the two integer texts.

#include "numbers.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RoundHalfToEven, TiesGoToTheEvenNeighbour)
{
    // clang-format off
    const struct {
        double value;
        double rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {0.49, 0},  {0.51, 1},   {2.4, 2},   {2.6, 3},   {-2.6, -3}, {7, 7},    {0, 0},
        {0x1.fffffffffffffp-1, 1}, // the largest double below 1
        {32767.5, 32768},          {-32768.5, -32768},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfToEven(c.value), c.rounded) << c.value;
}

TEST(ToInt16, HoldsWhatFitsAndRefusesTheRest)
{
    EXPECT_EQ(toInt16(32767.0), 32767);
    EXPECT_EQ(toInt16(32767.5), std::nullopt); // rounds to 32768
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.0), -32768);
    EXPECT_EQ(toInt16(-32768.5), -32768); // the even neighbour
    EXPECT_EQ(toInt16(-32769.0), std::nullopt);
    EXPECT_EQ(toInt16(1e300), std::nullopt);
    EXPECT_EQ(toInt16(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(toInt16(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(toInt16(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(NumericValue, ReadsTheNumberThatTheTextBeginsWith)
{
    // clang-format off
    const struct {
        const char16_t *text;
        double value;
    } cases[] = {
        {u"20", 20},      {u"2.5", 2.5},     {u"3.5", 3.5},    {u"12abc", 12},
        {u"abc", 0},      {u"", 0},          {u"-3", -3},      {u"+7", 7},
        {u"0", 0},        {u"007", 7},       {u"1.", 1},       {u".5", 0.5},
        {u"-", 0},        {u"+", 0},         {u".", 0},        {u"-.", 0},
        {u"1.2.3", 1.2},  {u"--3", 0},       {u"+-3", 0},      {u"1e3", 1},
        {u"12 34", 12},   {u" 12", 0},       {u"1,000", 1},    {u"9x", 9},
        {u"-0", 0},       {u"３", 3},
        // Full-width forms, as typed with a Japanese input method.
        {u"２０", 20},    {u"－３", -3},     {u"１２．５", 12.5}, {u"＋７", 7},
        {u"２0", 20},     {u"−５", -5},      {u"１２ａｂｃ", 12},
        {u"99999", 99999}, {u"-40000", -40000},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(numericValue(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(NumericValue, HugeAndTinyNumbersDoNotFailTheReading)
{
    const QString hugeDigits(400, u'9');
    EXPECT_EQ(numericValue(hugeDigits), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue(QString(u'-' + hugeDigits)), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(toInt16(numericValue(hugeDigits)), std::nullopt);

    const QString tiny = u"0." + QString(400, u'0') + u'1';
    EXPECT_EQ(numericValue(tiny), 0.0);
    EXPECT_EQ(toInt16(numericValue(tiny)), 0);
}

TEST(NumericValue, CountsAsTheSpecialCasesOfTheBoxes)
{
    // The count texts of the input boxes as the run converts them; the run's
    // own tests take the count from here.
    // clang-format off
    const struct {
        const char16_t *text;
        std::optional<qint16> count;
    } cases[] = {{u"2.5", 2}, {u"3.5", 4}, {u"12abc", 12}, {u"abc", 0}, {u"", 0},
                 {u"-3", -3}, {u"２０", 20}, {u"150", 150}, {u"32767", 32767},
                 {u"-32768", -32768}, {u"32767.5", std::nullopt}, {u"-32768.5", -32768},
                 {u"40000", std::nullopt}};
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(toInt16(numericValue(c.text)), c.count)
            << QString::fromUtf16(c.text).toStdString();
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
                 {-65536, "-65536", "-65536"}};
    // clang-format on
    std::string reused = "a longer text that was there before";
    for (const auto &c : cases) {
        EXPECT_EQ(plainIntegerText(c.value), QLatin1StringView(c.plain));
        setLeadingSpaceIntegerText(reused, c.value);
        EXPECT_EQ(reused, c.leadingSpace);
        setPlainIntegerText(reused, c.value);
        EXPECT_EQ(reused, c.plain);
    }
}

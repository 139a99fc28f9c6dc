// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The problem procedures with chosen draws: the terms and praise rows that
// Ransuu makes, the order in which keisuu uses nine draws, the sum, and the
// lines that Toi writes.

#include "generationstate.h"
#include "linewriter.h"
#include "problemprocedures.h"

#include "memorysink.h"
#include "qtprinters.h"
#include "scriptedsource.h"

#include <gtest/gtest.h>

namespace {

constexpr double belowOne = 0x1.fffffffffffffp-1;  // the largest double below 1
constexpr double aboveHalf = 0x1.0000000000001p-1; // the smallest double above 0.5

struct Procedures
{
    explicit Procedures(std::vector<double> draws, qint16 difficulty = 9) : source(std::move(draws))
    {
        state.difficulty = difficulty;
        writer.start(sink);
    }

    // What the procedures have written so far.
    QByteArray written()
    {
        writer.finish();
        writer.start(sink);
        return sink.bytes;
    }

    GenerationState state;
    ScriptedSource source;
    MemorySink sink;
    LineWriter writer;
    ProblemProcedures<UniformSource> procedures{state, source, writer};
};

} // namespace

TEST(Ransuu, MakesTheTermAndPraiseNumberOfItsThreeDraws)
{
    // clang-format off
    const struct {
        qint16 difficulty;
        double r1, r2, r3;
        qint16 term, praise;
    } cases[] = {
        {9, 0.0, 0.75, 0.0, 1, 1},
        {9, 0.0, 0.5, 0.0, -1, 1},        // exactly 0.5 rounds to 0: negative
        {9, 0.0, aboveHalf, 0.0, 1, 1},   // anything above 0.5 is positive
        {9, 0.0, 0.0, 0.0, -1, 1},
        {9, belowOne, 0.9, belowOne, 9, 20},
        {9, 0.5, 0.2, 0.05, -5, 2},
        {9, 0.999, 0.6, 0.9999, 9, 20},
        {1, belowOne, 0.7, 0.5, 1, 11},
        {0, 0.3, 0.7, 0.5, 1, 11},        // difficulty 0: always ±1
        {0, belowOne, 0.3, 0.5, -1, 11},
        {32767, belowOne, 0.9, 0.0, 32767, 1},
        {32767, belowOne, 0.1, 0.0, -32767, 1},
        // Negative difficulties: the magnitude is floor(r1 × d) + 1, at most 0
        // but for a first draw of exactly 0.
        {-3, 0.0, 0.9, 0.0, 1, 1},
        {-3, 0.1, 0.9, 0.0, 0, 1},        // floor(-0.3) + 1 = 0
        {-3, 0.1, 0.1, 0.0, 0, 1},        // zero has no sign
        {-3, 0.5, 0.9, 0.0, -1, 1},
        {-3, 0.5, 0.1, 0.0, 1, 1},
        {-3, belowOne, 0.9, 0.0, -2, 1},
        {-32768, belowOne, 0.9, 0.0, -32767, 1},
        {-32768, belowOne, 0.1, 0.0, 32767, 1},
    };
    // clang-format on
    for (const auto &c : cases) {
        Procedures p({c.r1, c.r2, c.r3}, c.difficulty);
        p.procedures.Ransuu();
        EXPECT_EQ(p.state.randTerm, c.term)
            << "d " << c.difficulty << " draws " << c.r1 << " " << c.r2 << " " << c.r3;
        EXPECT_EQ(p.state.randPraise, c.praise)
            << "d " << c.difficulty << " draws " << c.r1 << " " << c.r2 << " " << c.r3;
        EXPECT_EQ(p.source.draws, 3);
    }
}

TEST(Ransuu, PraiseNumbersCoverOneToTwentyEvenly)
{
    for (int k = 0; k < 20; ++k) {
        Procedures p({0.0, 0.0, (k + 0.5) / 20});
        p.procedures.Ransuu();
        EXPECT_EQ(p.state.randPraise, k + 1);
    }
}

TEST(Keisuu, TakesTheFirstTermFromTheFirstCallTheSecondFromTheSecondThePraiseFromTheThird)
{
    // Three Ransuu calls; the unused results of each call must not leak in.
    Procedures p({0.35, 0.9, 0.99, /**/ 0.75, 0.1, 0.99, /**/ belowOne, 0.9, 0.62});
    p.procedures.keisuu();
    EXPECT_EQ(p.state.term1, 4);
    EXPECT_EQ(p.state.term2, -7);
    EXPECT_EQ(p.state.praiseIndex, 13);
    EXPECT_EQ(p.source.draws, 9);
    p.procedures.keisuu();
    EXPECT_EQ(p.source.draws, 18);
}

TEST(Keisan, TheAnswerIsTheTrueSum)
{
    // clang-format off
    const struct {
        qint16 term1, term2;
        const char *answer;
    } cases[] = {
        {5, -2, "3"},  {-5, -2, "-7"},  {5, -5, "0"}, {1, 1, "2"}, {-1, -1, "-2"},
        {32767, 32767, "65534"}, // leaves 16 bits, still written as the true sum
        {-32767, -32767, "-65534"},
        {-32768, -32768, "-65536"},
    };
    // clang-format on
    for (const auto &c : cases) {
        Procedures p({0.0});
        p.state.term1 = c.term1;
        p.state.term2 = c.term2;
        p.procedures.Keisan();
        EXPECT_EQ(p.state.answerText, c.answer);
        EXPECT_EQ(p.state.sum, c.term1 + c.term2);
    }
}

TEST(Toi, WritesTheSignedTermsOfTheQuestion)
{
    // clang-format off
    const struct {
        qint16 term1, term2;
        const char *question;
    } cases[] = {
        {5, -2, "(+5)+(-2) = "},     {-5, -2, "(-5)+(-2) = "},   {12, -12, "(+12)+(-12) = "},
        {0, 1, "( 0)+(+1) = "},      {-1, 0, "(-1)+( 0) = "},    {1, 1, "(+1)+(+1) = "},
        {32767, -32768, "(+32767)+(-32768) = "},
    };
    // clang-format on
    for (const auto &c : cases) {
        Procedures p({0.0});
        p.state.term1 = c.term1;
        p.state.term2 = c.term2;
        p.state.praiseIndex = 1;
        p.procedures.Toi();
        const QByteArray written = p.written();
        EXPECT_EQ(written.left(written.indexOf("\r\n")), c.question);
    }
}

TEST(Toi, KeepsTheTermTextsInTheGenerationState)
{
    Procedures p({0.0});
    p.state.term1 = 12;
    p.state.term2 = 0;
    p.state.praiseIndex = 1;
    p.procedures.Toi();
    EXPECT_EQ(p.state.term1Str, " 12");
    EXPECT_EQ(p.state.term1Text, "+12");
    EXPECT_EQ(p.state.term2Str, " 0");
    EXPECT_EQ(p.state.term2Text, " 0");
}

TEST(Toi, WritesTheQuestionAndOneMessageBlock)
{
    Procedures p({0.0});
    p.state.term1 = 5;
    p.state.term2 = -2;
    p.state.praiseIndex = 12;
    p.procedures.Toi();
    const QByteArray expected = QByteArray::fromHex(
        "28 2b 35 29 2b 28 2d 32 29 20 3d 20 0d0a"                // (+5)+(-2) =
        "63 6c 73 0d0a"                                           // cls
        "40 6d 65 73 73 0d0a"                                     // @mess
        "8261 8292 8281 8296 828f 8149 0d0a"                      // Ｂｒａｖｏ！
        "4b 52 43 20 79 61 74 74 61 32 32 20 30 20 32 34 30 0d0a" // KRC yatta22 0 240
        "40 2f 0d0a");                                            // @/
    EXPECT_EQ(p.written(), expected);
    EXPECT_EQ(p.source.draws, 0);
}

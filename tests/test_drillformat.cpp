// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bytes of the drill file that do not depend on the draws: the header
// block, the praise table and the line writer.  The expected bytes are the
// code page 932 codes of the texts, written out here by hand.

#include "drilltexts.h"
#include "linewriter.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

struct ExpectedLine
{
    int bytes; // without CR LF
    const char *hex;
};

const ExpectedLine expectedHeader[DrillTexts::headerLineCount] = {
    {1, "26"},
    {46, "8140 8196 8196 8196 8140 90b3 82cc 9094 8145 9589 82cc 9094 82cc 91ab 82b5 8e5a 8368 "
         "838a 838b 8140 8196 8196 8196"},
    {2, "20 20"},
    {32, "8183 97e1 91e8 8250 8184 8140 93af 82b6 9584 8d86 82cc 9094 82cc 91ab 82b5 8e5a"},
    {40, "8140 8140 8140 8140 8140 8140 8169 817b 8254 816a 817b 8169 817b 8251 816a 8181 8169 "
         "817b 8256 816a"},
    {40, "8140 8140 8140 8140 8140 8140 8169 817c 8254 816a 817b 8169 817c 8251 816a 8181 8169 "
         "817c 8256 816a"},
    {37, "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
         "20 20 20 20 20 20 20 20"},
    {32, "8183 97e1 91e8 8251 8184 8140 88e1 82a4 9584 8d86 82cc 9094 82cc 91ab 82b5 8e5a"},
    {40, "8140 8140 8140 8140 8140 8140 8169 817b 8254 816a 817b 8169 817c 8251 816a 8181 8169 "
         "817b 8252 816a"},
    {40, "8140 8140 8140 8140 8140 8140 8169 817c 8254 816a 817b 8169 817b 8251 816a 8181 8169 "
         "817c 8252 816a"},
    {36, "8140 8140 8140 8140 8140 8140 8169 817b 8254 816a 817b 8169 817c 8254 816a 8181 8140 "
         "824f"},
    {8, "20 20 20 20 20 20 20 20"},
    {42, "82c5 82cd 8e6e 82df 82e6 82a4 8142 82c8 82c9 82a9 834c 815b 82f0 899f 82b5 82c4 82ad "
         "82be 82b3 82a2 8142"},
    {1, "2f"},
    {1, "7e"},
    {71, "939a 82a6 82aa 20 8169 817b 8256 816a 82cc 82c6 82ab 82cd 20 8256 20 82c6 939a 82a6 "
         "82e9 8142 20 817b 20 82cd 8f91 82a9 82c8 82a2 8142 8169 8140 816a 82e0 8f91 82a9 82c8 "
         "82a2 8142"},
    {14, "20 20 20 20 20 20 20 20 20 20 20 20 20 20"},
    {58, "939a 82a6 82aa 20 8169 817c 8252 816a 82cc 82c6 82ab 82cd 20 817c 8252 20 82c6 939a "
         "82a6 82e9 8142 20 8169 8140 816a 82cd 8f91 82a9 82c8 82a2 8142"},
    {13, "20 20 20 20 20 20 20 20 20 20 20 20 20"},
    {1, "2f"},
};

const char *const expectedPraiseWords[DrillTexts::praiseRowCount] = {
    "82e6 82eb 82b5 82a2",                        // よろしい
    "90b3 89f0 82c5 82b7",                        // 正解です
    "82a2 82a2 82bc",                             // いいぞ
    "82bb 82cc 92b2 8e71",                        // その調子
    "826e 826a",                                  // ＯＫ
    "82bb 82cc 92ca 82e8",                        // その通り
    "82e2 82c1 82bd",                             // やった
    "8266 828f 828f 8284",                        // Ｇｏｏｄ
    "90b3 82b5 82a2",                             // 正しい
    "82a2 82a2 82bc 82a2 82a2 82bc",              // いいぞいいぞ
    "82e2 82c1 82bd 82bc",                        // やったぞ
    "8261 8292 8281 8296 828f 8149",              // Ｂｒａｖｏ！
    "82aa 82f1 82ce 82ea",                        // がんばれ
    "82bb 82a4 82be 8149",                        // そうだ！
    "82bb 82cc 92ca 82e8 82c5 82b7",              // その通りです
    "826e 826a 82c5 82b7",                        // ＯＫです
    "82e2 82c1 82bd 82a0",                        // やったあ
    "90b3 89f0 82be",                             // 正解だ
    "82aa 82f1 82ce 82ea 20 82aa 82f1 82ce 82ea", // がんばれ がんばれ
    "82bb 82a4 82be 8141 82bb 82cc 92ca 82e8",    // そうだ、その通り
};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text); // the spaces between codes are skipped
}

QByteArray wholeHeader()
{
    LineWriter writer;
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
        writer.writeEncodedLine(DrillTexts::encodedHeaderLine(line));
    return writer.bytes();
}

} // namespace

TEST(HeaderBlock, EveryLineHasTheBytesOfItsTable)
{
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line) {
        SCOPED_TRACE(line);
        const ExpectedLine &expected = expectedHeader[line - 1];
        const QByteArray actual = DrillTexts::encodedHeaderLine(line);
        EXPECT_EQ(actual.toHex(' ').toStdString(), hex(expected.hex).toHex(' ').toStdString());
        EXPECT_EQ(actual.size(), expected.bytes);
        // Also through the path that encodes at write time.
        EXPECT_EQ(LineWriter::encode(DrillTexts::headerLine(line)), actual);
    }
}

TEST(HeaderBlock, IsSixHundredBytesLessFiveWithCrLfAfterEveryLine)
{
    QByteArray expected;
    for (const ExpectedLine &line : expectedHeader)
        expected += hex(line.hex) + "\r\n";
    const QByteArray header = wholeHeader();
    EXPECT_EQ(header.size(), 595);
    EXPECT_EQ(header, expected);
    EXPECT_EQ(header.count("\r\n"), 20);
    EXPECT_EQ(header.count('\n'), 20); // no bare LF
    EXPECT_FALSE(header.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(header.contains('\x1A'));
}

TEST(HeaderBlock, KeepsTheCodePage932FormsOfTheSpecialCharacters)
{
    // The ideographic space is 81 40, never an ASCII space; － is 81 7C
    // (strict Shift-JIS has no such code); ~ stays 7E.
    const int ideographicSpaces[] = {0, 3, 0, 1, 6, 6, 0, 1, 6, 6, 7, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(DrillTexts::encodedHeaderLine(line).toHex().count("8140"),
                  ideographicSpaces[line - 1]);
    }
    EXPECT_EQ(DrillTexts::encodedHeaderLine(6).toHex().count("817c"), 3);
    EXPECT_EQ(DrillTexts::encodedHeaderLine(15), QByteArray("\x7E"));
}

TEST(HeaderBlock, BlankLinesAreRunsOfSpacesThatAreNotTrimmed)
{
    // clang-format off
    const struct {
        int line;
        int spaces;
    } blanks[] = {{3, 2}, {7, 37}, {12, 8}, {17, 14}, {19, 13}};
    // clang-format on
    for (const auto &blank : blanks)
        EXPECT_EQ(DrillTexts::encodedHeaderLine(blank.line), QByteArray(blank.spaces, ' '))
            << "line " << blank.line;
}

TEST(PraiseTable, WordsAndKrcLinesOfEveryRow)
{
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(DrillTexts::encodedPraiseWord(row).toHex(' '),
                  hex(expectedPraiseWords[row - 1]).toHex(' '));
        const QByteArray krc = "KRC yatta" + QByteArray::number(row + 10) + " 0 240";
        EXPECT_EQ(DrillTexts::encodedKrcLine(row), krc);
        EXPECT_EQ(krc.size(), 17);
    }
}

TEST(LineWriter, EncodesNonAsciiLinesAndEndsEveryLineWithCrLf)
{
    LineWriter writer;
    writer.writeLine(u"(+5)+(-2) = ");
    writer.writeLine(u"ＯＫです");
    writer.writeLine(u"");
    writer.writeEncodedLine("\x82\xa0");
    EXPECT_EQ(writer.bytes().toHex(' '), hex("28 2b 35 29 2b 28 2d 32 29 20 3d 20 0d 0a"
                                             "826e 826a 82c5 82b7 0d 0a"
                                             "0d 0a"
                                             "82a0 0d 0a")
                                             .toHex(' '));

    writer.clear();
    writer.writeLine(u"/");
    EXPECT_EQ(writer.bytes(), QByteArray("/\r\n"));
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bytes of the drill file that do not depend on the draws: the header
// block, the praise table and the line writer.  The expected bytes are the
// code page 932 codes of the texts, worked out from the format's table with
// an encoder independent of the program, and written out here.

#include "drilltexts.h"
#include "integertext.h"
#include "linewriter.h"

#include "memorysink.h"
#include "pinnedbytes.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringEncoder>

#include <algorithm>
#include <functional>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text); // the spaces between codes are skipped
}

QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray written(const std::function<void(LineWriter &)> &write)
{
    MemorySink sink;
    LineWriter writer;
    writer.start(sink);
    write(writer);
    EXPECT_TRUE(writer.finish());
    return sink.bytes;
}

} // namespace

TEST(HeaderBlock, EveryLineHasTheBytesOfItsTable)
{
    QByteArray expectedBlock;
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line) {
        SCOPED_TRACE(line);
        const PinnedBytes::Line &expected = PinnedBytes::header[line - 1];
        EXPECT_EQ(bytes(DrillTexts::headerLine(line)).toHex(' '), hex(expected.hex).toHex(' '));
        EXPECT_EQ(qsizetype(DrillTexts::headerLine(line).size()), expected.bytes);
        expectedBlock += hex(expected.hex) + "\r\n";
    }
    const QByteArray block = written([](LineWriter &writer) {
        for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
            writer.writeLine(DrillTexts::headerLine(line));
    });
    EXPECT_EQ(block.size(), 595);
    EXPECT_EQ(block, expectedBlock);
}

TEST(PraiseTable, WordsAndKrcLinesOfEveryRow)
{
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(bytes(DrillTexts::praiseWord(row)).toHex(' '),
                  hex(PinnedBytes::praiseWords[row - 1]).toHex(' '));
        const QByteArray krc = "KRC yatta" + QByteArray::number(row + 10) + " 0 240";
        EXPECT_EQ(bytes(DrillTexts::krcLine(row)), krc);
        EXPECT_EQ(krc.size(), 17);
    }
}

TEST(FixedTexts, TheUnicodeAndTheBytesSayTheSame)
{
    // Where this Qt has a code page 932 converter, the Unicode form of every
    // fixed text converts to its bytes: a typo in either form shows here.
    // A Qt without ICU (the Windows build) has none, and the bytes alone
    // are checked above.
    QStringEncoder toCp932("windows-31j");
    if (!toCp932.isValid())
        GTEST_SKIP() << "this Qt has no code page 932 converter";
    for (int line = 1; line <= DrillTexts::headerLineCount; ++line) {
        const QByteArray encoded = toCp932.encode(DrillTexts::headerText(line));
        EXPECT_EQ(encoded.toHex(' '), bytes(DrillTexts::headerLine(line)).toHex(' '))
            << "line " << line;
    }
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row) {
        const QByteArray encoded = toCp932.encode(DrillTexts::praiseText(row));
        EXPECT_EQ(encoded.toHex(' '), bytes(DrillTexts::praiseWord(row)).toHex(' '))
            << "row " << row;
    }
    EXPECT_FALSE(toCp932.hasError());
}

TEST(LineWriter, EndsEveryLineWithCrLfAndJoinsPieces)
{
    const QByteArray out = written([](LineWriter &writer) {
        writer.writeLine("(", "+5", ")+(", "-2", ") = ");
        writer.writeLine(DrillTexts::praiseWord(16));
        writer.writeLine("");
        writer.writeLine("/");
    });
    EXPECT_EQ(out.toHex(' '), hex("28 2b 35 29 2b 28 2d 32 29 20 3d 20 0d 0a"
                                  "826e 826a 82c5 82b7 0d 0a"
                                  "0d 0a"
                                  "2f 0d 0a")
                                  .toHex(' '));
}

TEST(LineWriter, CopiesIntegerTextsWholeAcrossTheEndsOfChunks)
{
    // Lines of integer texts and literals of every length land at every
    // offset of three chunks: what follows each text overwrites the rest of
    // its buffer, and a line that does not fit starts the next chunk.
    QByteArray expected;
    MemorySink sink;
    LineWriter writer;
    writer.start(sink);
    for (int i = 0; expected.size() < 3 * LineWriter::chunkBytes; ++i) {
        const int value = (i % 2 ? -1 : 1) * (i * 7919 % 9999999);
        writer.writeLine(IntegerText::plain(value), ")+(", IntegerText::leadingSpace(-i));
        expected += QByteArray::number(value) + ")+(" + (i > 0 ? "" : " ") +
                    QByteArray::number(-i) + "\r\n";
    }
    EXPECT_TRUE(writer.finish());
    EXPECT_GT(sink.writes, 3);
    ASSERT_EQ(sink.bytes.size(), expected.size());
    EXPECT_TRUE(sink.bytes == expected)
        << "first difference at byte "
        << std::mismatch(expected.begin(), expected.end(), sink.bytes.begin()).first -
               expected.begin();
}

TEST(LineWriter, HandsOnWholeChunksAndStopsAtTheFirstRefusal)
{
    // Lines of 100 bytes with their CR LF: a chunk holds 655 of them.
    const std::string line(98, 'x');
    MemorySink sink;
    LineWriter writer;
    writer.start(sink);
    for (int i = 0; i < 2000; ++i)
        writer.writeLine(line);
    EXPECT_EQ(sink.writes, 3); // three full chunks so far, nothing split
    EXPECT_EQ(sink.bytes.size(), 3 * 655 * 100);
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(sink.bytes.size(), 2000 * 100);
    EXPECT_EQ(sink.bytes, QByteArray(line.data(), 98).append("\r\n").repeated(2000));

    // A sink that refuses: nothing more reaches it, and finish() says so.
    MemorySink full;
    full.room = LineWriter::chunkBytes; // the first chunk, not the second
    writer.start(full);
    for (int i = 0; i < 2000; ++i)
        writer.writeLine(line);
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(full.writes, 2);
    EXPECT_EQ(full.bytes.size(), 655 * 100);
}

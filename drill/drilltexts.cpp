// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drilltexts.h"

#include "linewriter.h"

#include <array>

namespace {

// The header block: title, worked examples and the instructions to the learner.
// The blank lines are runs of spaces of fixed lengths, which the drill program
// gets byte for byte.
constexpr std::array<QStringView, DrillTexts::headerLineCount> headerLines = {
    u"&",
    u"　＊＊＊　正の数・負の数の足し算ドリル　＊＊＊",
    u"  ", // 2 spaces
    u"＜例題１＞　同じ符号の数の足し算",
    u"　　　　　　（＋５）＋（＋２）＝（＋７）",
    u"　　　　　　（－５）＋（－２）＝（－７）",
    u"                                     ", // 37 spaces
    u"＜例題２＞　違う符号の数の足し算",
    u"　　　　　　（＋５）＋（－２）＝（＋３）",
    u"　　　　　　（－５）＋（＋２）＝（－３）",
    u"　　　　　　（＋５）＋（－５）＝　０",
    u"        ", // 8 spaces
    u"では始めよう。なにかキーを押してください。",
    u"/",
    u"~",
    u"答えが （＋７）のときは ７ と答える。 ＋ は書かない。（　）も書かない。",
    u"              ", // 14 spaces
    u"答えが （－３）のときは －３ と答える。 （　）は書かない。",
    u"             ", // 13 spaces
    u"/",
};

struct PraiseRow
{
    QStringView word;
    QStringView krcLine; // asks the drill program for the picture yatta<row + 10>
};

// The praise table: one row is drawn for each problem's message block.
constexpr std::array<PraiseRow, DrillTexts::praiseRowCount> praiseRows = {{
    {u"よろしい", u"KRC yatta11 0 240"},
    {u"正解です", u"KRC yatta12 0 240"},
    {u"いいぞ", u"KRC yatta13 0 240"},
    {u"その調子", u"KRC yatta14 0 240"},
    {u"ＯＫ", u"KRC yatta15 0 240"},
    {u"その通り", u"KRC yatta16 0 240"},
    {u"やった", u"KRC yatta17 0 240"},
    {u"Ｇｏｏｄ", u"KRC yatta18 0 240"},
    {u"正しい", u"KRC yatta19 0 240"},
    {u"いいぞいいぞ", u"KRC yatta20 0 240"},
    {u"やったぞ", u"KRC yatta21 0 240"},
    {u"Ｂｒａｖｏ！", u"KRC yatta22 0 240"},
    {u"がんばれ", u"KRC yatta23 0 240"},
    {u"そうだ！", u"KRC yatta24 0 240"},
    {u"その通りです", u"KRC yatta25 0 240"},
    {u"ＯＫです", u"KRC yatta26 0 240"},
    {u"やったあ", u"KRC yatta27 0 240"},
    {u"正解だ", u"KRC yatta28 0 240"},
    {u"がんばれ がんばれ", u"KRC yatta29 0 240"},
    {u"そうだ、その通り", u"KRC yatta30 0 240"},
}};

struct EncodedTexts
{
    std::array<QByteArray, DrillTexts::headerLineCount> headerLines;
    std::array<QByteArray, DrillTexts::praiseRowCount> praiseWords;
    std::array<QByteArray, DrillTexts::praiseRowCount> krcLines;
};

const EncodedTexts &encodedTexts()
{
    static const EncodedTexts texts = [] {
        EncodedTexts encoded;
        for (int i = 0; i < DrillTexts::headerLineCount; ++i)
            encoded.headerLines[i] = LineWriter::encode(headerLines[i]);
        for (int i = 0; i < DrillTexts::praiseRowCount; ++i) {
            encoded.praiseWords[i] = LineWriter::encode(praiseRows[i].word);
            encoded.krcLines[i] = LineWriter::encode(praiseRows[i].krcLine);
        }
        return encoded;
    }();
    return texts;
}

} // namespace

QStringView DrillTexts::headerLine(int line)
{
    return headerLines.at(line - 1);
}

const QByteArray &DrillTexts::encodedHeaderLine(int line)
{
    return encodedTexts().headerLines.at(line - 1);
}

const QByteArray &DrillTexts::encodedPraiseWord(int row)
{
    return encodedTexts().praiseWords.at(row - 1);
}

const QByteArray &DrillTexts::encodedKrcLine(int row)
{
    return encodedTexts().krcLines.at(row - 1);
}

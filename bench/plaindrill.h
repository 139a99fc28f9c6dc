// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A drill file made the plainest way C++ allows, for the benchmarks' floors:
// one loop of draws and std::to_chars into a 64 KiB buffer, no Qt.  For the
// same seed it makes the same bytes as tkmmaker-cli --seed, so that a ratio
// to it measures what the program adds and nothing else.  It shares no code
// with drill/: the fixed texts below are its own copy, and test_plaindrill
// checks that its files stay equal to the program's.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace PlainDrill {

// The header block, code page 932, one line each.
// clang-format off
inline constexpr std::array<std::string_view, 20> headerLines = {
    "&",
    // 　＊＊＊　正の数・負の数の足し算ドリル　＊＊＊
    "\x81\x40\x81\x96\x81\x96\x81\x96\x81\x40\x90\xb3\x82\xcc\x90\x94\x81\x45\x95\x89"
    "\x82\xcc\x90\x94\x82\xcc\x91\xab\x82\xb5\x8e\x5a\x83\x68\x83\x8a\x83\x8b\x81\x40"
    "\x81\x96\x81\x96\x81\x96",
    "  ", // 2 spaces
    // ＜例題１＞　同じ符号の数の足し算
    "\x81\x83\x97\xe1\x91\xe8\x82\x50\x81\x84\x81\x40\x93\xaf\x82\xb6\x95\x84\x8d\x86"
    "\x82\xcc\x90\x94\x82\xcc\x91\xab\x82\xb5\x8e\x5a",
    // 　　　　　　（＋５）＋（＋２）＝（＋７）
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x69\x81\x7b\x82\x54\x81\x6a"
    "\x81\x7b\x81\x69\x81\x7b\x82\x51\x81\x6a\x81\x81\x81\x69\x81\x7b\x82\x56\x81\x6a",
    // 　　　　　　（－５）＋（－２）＝（－７）
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x69\x81\x7c\x82\x54\x81\x6a"
    "\x81\x7b\x81\x69\x81\x7c\x82\x51\x81\x6a\x81\x81\x81\x69\x81\x7c\x82\x56\x81\x6a",
    "                                     ", // 37 spaces
    // ＜例題２＞　違う符号の数の足し算
    "\x81\x83\x97\xe1\x91\xe8\x82\x51\x81\x84\x81\x40\x88\xe1\x82\xa4\x95\x84\x8d\x86"
    "\x82\xcc\x90\x94\x82\xcc\x91\xab\x82\xb5\x8e\x5a",
    // 　　　　　　（＋５）＋（－２）＝（＋３）
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x69\x81\x7b\x82\x54\x81\x6a"
    "\x81\x7b\x81\x69\x81\x7c\x82\x51\x81\x6a\x81\x81\x81\x69\x81\x7b\x82\x52\x81\x6a",
    // 　　　　　　（－５）＋（＋２）＝（－３）
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x69\x81\x7c\x82\x54\x81\x6a"
    "\x81\x7b\x81\x69\x81\x7b\x82\x51\x81\x6a\x81\x81\x81\x69\x81\x7c\x82\x52\x81\x6a",
    // 　　　　　　（＋５）＋（－５）＝　０
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x69\x81\x7b\x82\x54\x81\x6a"
    "\x81\x7b\x81\x69\x81\x7c\x82\x54\x81\x6a\x81\x81\x81\x40\x82\x4f",
    "        ", // 8 spaces
    // では始めよう。なにかキーを押してください。
    "\x82\xc5\x82\xcd\x8e\x6e\x82\xdf\x82\xe6\x82\xa4\x81\x42\x82\xc8\x82\xc9\x82\xa9"
    "\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81\x42",
    "/",
    "~",
    // 答えが （＋７）のときは ７ と答える。 ＋ は書かない。（　）も書かない。
    "\x93\x9a\x82\xa6\x82\xaa\x20\x81\x69\x81\x7b\x82\x56\x81\x6a\x82\xcc\x82\xc6\x82"
    "\xab\x82\xcd\x20\x82\x56\x20\x82\xc6\x93\x9a\x82\xa6\x82\xe9\x81\x42\x20\x81\x7b"
    "\x20\x82\xcd\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x81\x42\x81\x69\x81\x40\x81\x6a\x82"
    "\xe0\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x81\x42",
    "              ", // 14 spaces
    // 答えが （－３）のときは －３ と答える。 （　）は書かない。
    "\x93\x9a\x82\xa6\x82\xaa\x20\x81\x69\x81\x7c\x82\x52\x81\x6a\x82\xcc\x82\xc6\x82"
    "\xab\x82\xcd\x20\x81\x7c\x82\x52\x20\x82\xc6\x93\x9a\x82\xa6\x82\xe9\x81\x42\x20"
    "\x81\x69\x81\x40\x81\x6a\x82\xcd\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x81\x42",
    "             ", // 13 spaces
    "/",
};

// The praise words; the row r (0 to 19) asks for the picture yatta<r + 11>.
inline constexpr std::array<std::string_view, 20> praiseWords = {
    "\x82\xe6\x82\xeb\x82\xb5\x82\xa2", // よろしい
    "\x90\xb3\x89\xf0\x82\xc5\x82\xb7", // 正解です
    "\x82\xa2\x82\xa2\x82\xbc", // いいぞ
    "\x82\xbb\x82\xcc\x92\xb2\x8e\x71", // その調子
    "\x82\x6e\x82\x6a", // ＯＫ
    "\x82\xbb\x82\xcc\x92\xca\x82\xe8", // その通り
    "\x82\xe2\x82\xc1\x82\xbd", // やった
    "\x82\x66\x82\x8f\x82\x8f\x82\x84", // Ｇｏｏｄ
    "\x90\xb3\x82\xb5\x82\xa2", // 正しい
    "\x82\xa2\x82\xa2\x82\xbc\x82\xa2\x82\xa2\x82\xbc", // いいぞいいぞ
    "\x82\xe2\x82\xc1\x82\xbd\x82\xbc", // やったぞ
    "\x82\x61\x82\x92\x82\x81\x82\x96\x82\x8f\x81\x49", // Ｂｒａｖｏ！
    "\x82\xaa\x82\xf1\x82\xce\x82\xea", // がんばれ
    "\x82\xbb\x82\xa4\x82\xbe\x81\x49", // そうだ！
    "\x82\xbb\x82\xcc\x92\xca\x82\xe8\x82\xc5\x82\xb7", // その通りです
    "\x82\x6e\x82\x6a\x82\xc5\x82\xb7", // ＯＫです
    "\x82\xe2\x82\xc1\x82\xbd\x82\xa0", // やったあ
    "\x90\xb3\x89\xf0\x82\xbe", // 正解だ
    "\x82\xaa\x82\xf1\x82\xce\x82\xea\x20\x82\xaa\x82\xf1\x82\xce\x82\xea", // がんばれ がんばれ
    "\x82\xbb\x82\xa4\x82\xbe\x81\x41\x82\xbb\x82\xcc\x92\xca\x82\xe8", // そうだ、その通り
};
// clang-format on

inline constexpr std::size_t chunkBytes = 64 * 1024;

// Writes the drill of `count` problems at `difficulty` that `seed` gives,
// handing it to put(std::string_view) -> bool a chunk at a time; false as
// soon as put refuses.  difficulty is from -32768 to 32767.
template <typename Put> bool write(std::uint64_t seed, int count, int difficulty, Put &&put)
{
    // What follows the question in a record, for each praise row.
    std::array<std::string, praiseWords.size()> recordEnds;
    for (std::size_t row = 0; row < praiseWords.size(); ++row)
        recordEnds[row] = "cls\r\n@mess\r\n" + std::string(praiseWords[row]) + "\r\nKRC yatta" +
                          std::to_string(row + 11) + " 0 240\r\n@/\r\n/\r\n";

    const std::unique_ptr<char[]> chunk(new char[chunkBytes]);
    char *out = chunk.get();
    auto append = [&out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    auto handOn = [&] {
        const std::string_view bytes(chunk.get(), std::size_t(out - chunk.get()));
        out = chunk.get();
        return bytes.empty() || put(bytes);
    };

    for (std::string_view line : headerLines) {
        append(line);
        append("\r\n");
    }

    std::mt19937_64 engine(seed);
    auto draw = [&engine] { return double(engine() >> 11) * 0x1.0p-53; };
    // Three draws: a term's size, its sign, and a praise row.
    struct Draw
    {
        int term;
        int praiseRow;
    };
    auto drawTerm = [&] {
        const int size = int(std::floor(draw() * difficulty)) + 1;
        const int sign = draw() > 0.5 ? 1 : -1;
        const int praiseRow = int(std::floor(draw() * int(praiseWords.size())));
        return Draw{sign * size, praiseRow};
    };
    auto appendTerm = [&](int term) {
        if (term > 0)
            *out++ = '+';
        else if (term == 0)
            *out++ = ' ';
        out = std::to_chars(out, out + 8, term).ptr;
    };

    constexpr std::size_t recordBytes = 128; // no record is longer
    for (int problem = 0; problem < count; ++problem) {
        const int term1 = drawTerm().term;
        const int term2 = drawTerm().term;
        const int praiseRow = drawTerm().praiseRow;
        if (chunkBytes - std::size_t(out - chunk.get()) < recordBytes && !handOn())
            return false;
        out = std::to_chars(out, out + 8, term1 + term2).ptr;
        append("\r\n(");
        appendTerm(term1);
        append(")+(");
        appendTerm(term2);
        append(") = \r\n");
        append(recordEnds[std::size_t(praiseRow)]);
    }
    return handOn();
}

} // namespace PlainDrill

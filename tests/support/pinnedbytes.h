// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The code page 932 bytes of the drill file's fixed texts, worked out from
// the format's tables with an encoder independent of the program and written
// out here in hex: what the tests hold the program's output to.
namespace PinnedBytes {

struct Line
{
    int bytes; // without CR LF
    const char *hex;
};

inline const Line header[20] = {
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

inline const char *const praiseWords[20] = {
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

// The header block as it opens every drill file: 20 lines, 595 bytes.
inline QByteArray headerBlock()
{
    QByteArray block;
    for (const Line &line : header)
        block.append(QByteArray::fromHex(line.hex)).append("\r\n");
    return block;
}

} // namespace PinnedBytes

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <array>
#include <charconv>
#include <string_view>

// The text of a whole number in a drill's lines, ASCII and so the same bytes
// in code page 932: the plain integer text (7, -3, 0) and the leading-space
// one (" 7", " 0", "-3").  The problem procedures make several for every
// problem, so a text is kept inline with room for any 32-bit value: making
// one allocates nothing, and the line writer copies one as a single move of
// its whole buffer.
class IntegerText
{
public:
    // Bytes that can be read from data(): more than the longest text,
    // "-2147483648".
    static constexpr std::size_t capacity = 15;

    IntegerText() = default; // the empty text

    static IntegerText plain(int value) { return IntegerText(value, false); }
    static IntegerText leadingSpace(int value) { return IntegerText(value, true); }

    // The same text with its first character replaced.
    IntegerText withFirst(char first) const
    {
        IntegerText text = *this;
        text.m_bytes[0] = first;
        return text;
    }

    std::size_t size() const { return m_size; }
    // capacity bytes, of which the first size() are the text.
    const char *data() const { return m_bytes.data(); }
    std::string_view view() const { return {m_bytes.data(), m_size}; }

    friend bool operator==(const IntegerText &text, std::string_view other)
    {
        return text.view() == other;
    }

private:
    IntegerText(int value, bool leadingSpace)
    {
        char *first = m_bytes.data();
        if (leadingSpace && value >= 0)
            *first++ = ' ';
        m_size =
            quint8(std::to_chars(first, m_bytes.data() + capacity, value).ptr - m_bytes.data());
    }

    std::array<char, capacity> m_bytes{};
    quint8 m_size = 0;
};

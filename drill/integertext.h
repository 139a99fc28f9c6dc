// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The text of a whole number in a drill's lines, ASCII and so the same bytes
// in code page 932: the plain integer text (7, -3, 0) and the leading-space
// one (" 7", " 0", "-3").  The problem procedures make five for every
// problem, so a text is at most eight characters, held as one 64-bit word:
// it is made in a register and stored, copied and read back in one move
// each, where characters stored one by one and read back as a word would
// stall the processor.  Eight characters hold every value from -9999999 to
// 9999999; the texts of a drill are the terms and the sums of two 16-bit
// terms, at most six.
class IntegerText
{
public:
    static constexpr int largest = 9999999;

    // Bytes that data() holds: the text, then what follows it.
    static constexpr std::size_t capacity = 8;

    IntegerText() = default; // the empty text

    // For values from -largest to largest.
    static IntegerText plain(int value) { return IntegerText(value, 0); }
    static IntegerText leadingSpace(int value) { return IntegerText(value, ' '); }

    // The same text with its first character replaced.
    IntegerText withFirst(char first) const
    {
        IntegerText text = *this;
        text.setWord((word() & ~std::uint64_t(0xff)) | std::uint8_t(first));
        return text;
    }

    std::size_t size() const { return m_size; }
    // capacity bytes, of which the first size() are the text.
    const char *data() const { return reinterpret_cast<const char *>(&m_bytes); }
    std::string_view view() const { return {data(), m_size}; }

    friend bool operator==(const IntegerText &text, std::string_view other)
    {
        return text.view() == other;
    }

private:
    // `nonNegativePrefix` goes before a value of 0 or more, unless it is 0.
    IntegerText(int value, char nonNegativePrefix)
    {
        assert(value >= -largest && value <= largest);
        unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        // Each pair of digits goes in below the ones after it, the last pair
        // first: the first character ends in the lowest byte.
        std::uint64_t characters = 0;
        for (; magnitude >= 100; magnitude /= 100, m_size += 2)
            characters = characters << 16 | digitPairs[magnitude % 100];
        if (magnitude >= 10) {
            characters = characters << 16 | digitPairs[magnitude];
            m_size += 2;
        } else {
            characters = characters << 8 | ('0' + magnitude);
            m_size += 1;
        }
        if (const char prefix = value < 0 ? '-' : nonNegativePrefix) {
            characters = characters << 8 | std::uint8_t(prefix);
            ++m_size;
        }
        setWord(characters);
    }

    // The two characters of 00 to 99, the first in the lower byte.
    static constexpr std::array<std::uint16_t, 100> digitPairs = [] {
        std::array<std::uint16_t, 100> pairs{};
        for (int n = 0; n < 100; ++n)
            pairs[n] = std::uint16_t(('0' + n / 10) | ('0' + n % 10) << 8);
        return pairs;
    }();

    // The characters as a word, the first in the lowest byte.
    std::uint64_t word() const { return inMemoryOrder(m_bytes); }
    void setWord(std::uint64_t word) { m_bytes = inMemoryOrder(word); }
    // The lowest byte of a word is its first in memory on little-endian
    // machines; a big-endian one reverses the bytes.
    static std::uint64_t inMemoryOrder(std::uint64_t word)
    {
        if constexpr (std::endian::native == std::endian::big) {
            std::uint64_t reversed = 0;
            for (std::size_t i = 0; i < sizeof word; ++i, word >>= 8)
                reversed = reversed << 8 | (word & 0xff);
            return reversed;
        }
        return word;
    }

    // The characters in their order in memory: a word, so that a text is
    // copied in a register.
    std::uint64_t m_bytes = 0;
    std::uint8_t m_size = 0;
};

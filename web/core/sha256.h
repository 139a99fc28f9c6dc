// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// SHA-256 on the standard library, for the page, where the desktop's
// QCryptographicHash is not: bytes in, in as many pieces as come, then the
// 32 bytes of the digest.
class Sha256
{
public:
    Sha256();
    void add(std::string_view bytes);
    std::array<std::uint8_t, 32> result();

private:
    void compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_filled = 0;
    std::uint64_t m_length = 0; // in bytes
};

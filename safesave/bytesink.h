// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// Where the line writer hands its bytes: the drill file being saved, or a
// buffer in the tests.
class ByteSink
{
public:
    virtual ~ByteSink() = default;

    // Takes all of the bytes, or fails and takes none of the later ones.
    virtual bool write(std::string_view bytes) = 0;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytesink.h"

#include <QByteArray>

// Keeps what the line writer hands on, and can refuse from a given byte on.
class MemorySink : public ByteSink
{
public:
    bool write(std::string_view bytes) override
    {
        ++writes;
        if (bytes.size() > size_t(room))
            return false;
        room -= qsizetype(bytes.size());
        this->bytes.append(bytes.data(), qsizetype(bytes.size()));
        return true;
    }

    QByteArray bytes;
    int writes = 0;
    qsizetype room = std::numeric_limits<qsizetype>::max(); // bytes it will still take
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linewriter.h"

#include "bytesink.h"

// Room after the chunk's end for an integer text copied whole.
LineWriter::LineWriter() : m_chunk(new char[chunkBytes + IntegerText::capacity]) {}

LineWriter::~LineWriter() = default;

void LineWriter::start(ByteSink &sink)
{
    m_sink = &sink;
    m_used = 0;
    m_failed = false;
}

void LineWriter::writeLineAcross(std::initializer_list<std::string_view> pieces)
{
    handOn();
    std::ptrdiff_t bytes = std::ptrdiff_t(lineEnd.size());
    for (std::string_view piece : pieces)
        bytes += std::ptrdiff_t(piece.size());
    if (bytes <= chunkBytes) {
        char *out = m_chunk.get(); // the empty chunk
        for (std::string_view piece : pieces)
            out = copy(out, piece);
        copy(out, lineEnd);
        m_used = bytes;
        return;
    }
    // Longer than a chunk: no line of a drill is, but a sink can take it.
    for (std::string_view piece : pieces)
        m_failed = m_failed || !m_sink->write(piece);
    m_failed = m_failed || !m_sink->write(lineEnd);
}

bool LineWriter::finish()
{
    handOn();
    m_sink = nullptr;
    return !m_failed;
}

void LineWriter::handOn()
{
    if (m_used > 0 && !m_failed)
        m_failed = !m_sink->write(std::string_view(m_chunk.get(), size_t(m_used)));
    m_used = 0;
}

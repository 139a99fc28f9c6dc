// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linewriter.h"

#include "bytesink.h"

#include <algorithm>

namespace {

constexpr std::string_view lineEnd = "\r\n";

} // namespace

LineWriter::LineWriter() : m_chunk(new char[chunkBytes]) {}

LineWriter::~LineWriter() = default;

void LineWriter::start(ByteSink &sink)
{
    m_sink = &sink;
    m_used = 0;
    m_failed = false;
}

void LineWriter::writeLine(std::string_view text)
{
    writeLine({text});
}

void LineWriter::writeLine(std::initializer_list<std::string_view> pieces)
{
    qsizetype bytes = qsizetype(lineEnd.size());
    for (std::string_view piece : pieces)
        bytes += qsizetype(piece.size());
    char *out = reserve(bytes);
    if (!out) {
        // Longer than a chunk: no line of a drill is, but a sink can take it.
        for (std::string_view piece : pieces)
            m_failed = m_failed || !m_sink->write(piece);
        m_failed = m_failed || !m_sink->write(lineEnd);
        return;
    }
    for (std::string_view piece : pieces)
        out = std::copy(piece.begin(), piece.end(), out);
    std::copy(lineEnd.begin(), lineEnd.end(), out);
}

bool LineWriter::finish()
{
    handOn();
    m_sink = nullptr;
    return !m_failed;
}

char *LineWriter::reserve(qsizetype bytes)
{
    if (m_used + bytes > chunkBytes)
        handOn();
    if (bytes > chunkBytes)
        return nullptr;
    char *out = m_chunk.get() + m_used;
    m_used += bytes;
    return out;
}

void LineWriter::handOn()
{
    if (m_used > 0 && !m_failed)
        m_failed = !m_sink->write(std::string_view(m_chunk.get(), size_t(m_used)));
    m_used = 0;
}

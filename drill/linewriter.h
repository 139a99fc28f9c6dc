// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

class ByteSink;

// Writes the lines of a drill file: each line's code page 932 bytes followed
// by CR LF, no byte-order mark.  The lines are gathered into chunks of a fixed
// size and handed to the sink a chunk at a time, so that a large drill never
// sits in memory whole.
class LineWriter
{
public:
    LineWriter();
    ~LineWriter();
    Q_DISABLE_COPY_MOVE(LineWriter)

    // Starts writing into `sink`, which must outlive finish().
    void start(ByteSink &sink);

    // One line; text without its line end.
    void writeLine(std::string_view text) { writeLine({text}); }
    // One line made of several pieces, without building it first.
    void writeLine(std::initializer_list<std::string_view> pieces)
    {
        // Inline, so that the pieces whose length is known where the line is
        // written are copied without a call.
        qsizetype bytes = qsizetype(lineEnd.size());
        for (std::string_view piece : pieces)
            bytes += qsizetype(piece.size());
        if (m_used + bytes > chunkBytes)
            return writeLineAcross(pieces);
        char *out = m_chunk.get() + m_used;
        m_used += bytes;
        for (std::string_view piece : pieces)
            out = std::copy(piece.begin(), piece.end(), out);
        std::copy(lineEnd.begin(), lineEnd.end(), out);
    }

    // Hands the rest to the sink and lets go of it; false when the sink
    // refused any of the bytes.
    bool finish();

    // The sink refused bytes: nothing more reaches it.
    bool failed() const { return m_failed; }

    static constexpr qsizetype chunkBytes = 64 * 1024;

private:
    static constexpr std::string_view lineEnd = "\r\n";

    // A line that does not fit in what is left of the chunk.
    void writeLineAcross(std::initializer_list<std::string_view> pieces);
    void handOn();

    std::unique_ptr<char[]> m_chunk;
    qsizetype m_used = 0;
    ByteSink *m_sink = nullptr;
    bool m_failed = false;
};

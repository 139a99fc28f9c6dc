// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "integertext.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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
    LineWriter(const LineWriter &) = delete;
    LineWriter(LineWriter &&) = delete;
    LineWriter &operator=(const LineWriter &) = delete;
    LineWriter &operator=(LineWriter &&) = delete;

    // Starts writing into `sink`, which must outlive finish().
    void start(ByteSink &sink);

    // One line made of pieces, without building it first; text without its
    // line end.  A piece is a string literal (any array of char counts as
    // one: all of it but its last byte), an IntegerText, or anything that is
    // a std::string_view.  Inline, so that a literal is copied as
    // bytes of known length and an integer text as one move of its buffer,
    // without a call: the problem procedures write every line of a record
    // through here.
    template <typename... Pieces> void writeLine(const Pieces &...pieces)
    {
        const std::ptrdiff_t bytes = (std::ptrdiff_t(lineEnd.size()) + ... + pieceSize(pieces));
        if (m_used + bytes > chunkBytes)
            return writeLineAcross({view(pieces)...});
        char *out = m_chunk.get() + m_used;
        m_used += bytes;
        ((out = copy(out, pieces)), ...);
        copy(out, "\r\n");
    }

    // Hands the rest to the sink and lets go of it; false when the sink
    // refused any of the bytes.
    bool finish();

    // The sink refused bytes: nothing more reaches it.
    bool failed() const { return m_failed; }

    static constexpr std::ptrdiff_t chunkBytes = 64 * 1024;

private:
    static constexpr std::string_view lineEnd = "\r\n";

    // A string literal's length is known where the line is written.
    template <std::size_t n> static constexpr std::ptrdiff_t pieceSize(const char (&)[n])
    {
        return std::ptrdiff_t(n - 1);
    }
    static std::ptrdiff_t pieceSize(const IntegerText &piece)
    {
        return std::ptrdiff_t(piece.size());
    }
    static std::ptrdiff_t pieceSize(std::string_view piece) { return std::ptrdiff_t(piece.size()); }

    template <std::size_t n> static char *copy(char *out, const char (&piece)[n])
    {
        std::memcpy(out, piece, n - 1);
        return out + (n - 1);
    }
    // The whole buffer, which the chunk has room for after its end; the
    // bytes past the text are overwritten by what follows it.
    static char *copy(char *out, const IntegerText &piece)
    {
        std::memcpy(out, piece.data(), IntegerText::capacity);
        return out + piece.size();
    }
    static char *copy(char *out, std::string_view piece)
    {
        return std::copy(piece.begin(), piece.end(), out);
    }

    template <std::size_t n> static std::string_view view(const char (&piece)[n])
    {
        return {piece, n - 1};
    }
    static std::string_view view(const IntegerText &piece) { return piece.view(); }
    static std::string_view view(std::string_view piece) { return piece; }

    // A line that does not fit in what is left of the chunk.
    void writeLineAcross(std::initializer_list<std::string_view> pieces);
    void handOn();

    std::unique_ptr<char[]> m_chunk;
    std::ptrdiff_t m_used = 0;
    ByteSink *m_sink = nullptr;
    bool m_failed = false;
};

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linewriter.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QByteArray LineWriter::encode(QStringView text)
{
    // Code page 932 keeps ASCII as it is, ~ and \ included.
    if (isAscii(text))
        return text.toLatin1();
    // "windows-31j" is the Windows table: U+FF0D becomes 81 7C, where strict
    // Shift-JIS has no mapping for it.
    QStringEncoder toCp932("windows-31j");
    QByteArray encoded = toCp932.encode(text);
    Q_ASSERT(toCp932.isValid() && !toCp932.hasError());
    return encoded;
}

void LineWriter::writeLine(QStringView text)
{
    // The lines that vary from problem to problem (answers, questions) are
    // ASCII; they are copied without going through the converter.
    if (isAscii(text)) {
        char *out = extend(text.size());
        std::transform(text.begin(), text.end(), out, [](QChar c) { return char(c.unicode()); });
    } else {
        writeEncodedLine(encode(text));
    }
}

void LineWriter::writeEncodedLine(QByteArrayView encoded)
{
    std::copy(encoded.begin(), encoded.end(), extend(encoded.size()));
}

char *LineWriter::extend(qsizetype textBytes)
{
    // One resize for the text and its line end, rather than two appends:
    // this is the hottest loop of a large run.
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + textBytes + 2);
    char *text = m_bytes.data() + start;
    text[textBytes] = '\r';
    text[textBytes + 1] = '\n';
    return text;
}

void LineWriter::clear()
{
    m_bytes.resize(0);
}

void LineWriter::reserve(qsizetype bytes)
{
    m_bytes.reserve(bytes);
}

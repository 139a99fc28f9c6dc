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
        const qsizetype start = m_bytes.size();
        m_bytes.resize(start + text.size());
        std::transform(text.begin(), text.end(), m_bytes.data() + start,
                       [](QChar c) { return char(c.unicode()); });
        m_bytes.append("\r\n", 2);
    } else {
        writeEncodedLine(encode(text));
    }
}

void LineWriter::writeEncodedLine(QByteArrayView encoded)
{
    m_bytes.append(encoded);
    m_bytes.append("\r\n", 2);
}

void LineWriter::clear()
{
    m_bytes.resize(0);
}

void LineWriter::reserve(qsizetype bytes)
{
    m_bytes.reserve(bytes);
}

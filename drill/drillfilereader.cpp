// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfilereader.h"

#include "drilltexts.h"

#include "filesystem.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

using Refusal = DrillFileReader::Refusal;

// A count of problems is 16-bit, so the run never writes more records.
constexpr qsizetype largestProblemCount = 32767;

Refusal expected(int line, const QString &what)
{
    return {line, what + QStringLiteral("が必要です。")};
}

// Whether the bytes are whole code page 932 characters: ASCII, half-width
// katakana, or a lead byte with its trail byte.  Only the structure is
// checked; a well-formed code that is not one of the fixed texts is caught
// where the line is compared with the text it must be.
bool isCodePage932(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF))
            continue;
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (!lead || ++i == bytes.size())
            return false;
        const auto trail = quint8(bytes[i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

// Hands out the lines of the file one at a time, each with its line end and
// its bytes checked, so that the first fault of any kind is the one reported.
class Lines
{
public:
    explicit Lines(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at == m_bytes.size(); }
    // The number of the line that next() took last, or is about to take.
    int number() const { return m_number; }

    // The next line without its CR LF; `what` is the line that the file
    // must have there, for the refusal when it has none.
    std::optional<Refusal> next(QByteArrayView &line, const QString &what)
    {
        ++m_number;
        if (atEnd())
            return Refusal{m_number, what + QStringLiteral("が必要ですが、ファイルがここで"
                                                           "終わっています。")};
        const auto *begin = m_bytes.begin() + m_at;
        const auto *end =
            std::find_if(begin, m_bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
        if (end == m_bytes.end())
            return Refusal{m_number, QStringLiteral("最後の行に行末の CR LF がありません。")};
        if (*end == '\n')
            return Refusal{m_number,
                           QStringLiteral("行末が LF だけです。行末には CR LF が必要です。")};
        if (end + 1 == m_bytes.end() || end[1] != '\n')
            return Refusal{m_number,
                           QStringLiteral("行末が CR だけです。行末には CR LF が必要です。")};
        line = QByteArrayView(begin, end);
        m_at = end + 2 - m_bytes.begin();
        if (!isCodePage932(line))
            return expected(m_number,
                            QStringLiteral("コードページ 932（シフトJIS）の文字だけでできた行"));
        return std::nullopt;
    }

    // The next line, which must be `text` exactly.
    std::optional<Refusal> nextExactly(QByteArrayView text)
    {
        const QString what = QStringLiteral("「%1」の行").arg(QString::fromLatin1(text));
        QByteArrayView line;
        if (auto refusal = next(line, what))
            return refusal;
        if (line != text)
            return expected(m_number, what);
        return std::nullopt;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    int m_number = 0;
};

QString headerLineWanted(int line)
{
    const QStringView text = DrillTexts::headerText(line);
    // A line of spaces would show as nothing in the message.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; }))
        return QStringLiteral("ヘッダーの %1 行目（半角の空白 %2 個）").arg(line).arg(text.size());
    return QStringLiteral("ヘッダーの %1 行目「%2」").arg(line).arg(text);
}

// Digits as the run writes them: no sign, no leading zero but in "0".
std::optional<qint32> unsignedDigits(QByteArrayView digits, bool zeroAllowed)
{
    if (digits.isEmpty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (digits[0] == '0' && (digits.size() > 1 || !zeroAllowed))
        return std::nullopt;
    qint32 value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "3", "-2", "0"
std::optional<qint32> answerValue(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const auto magnitude = unsignedDigits(negative ? text.sliced(1) : text, !negative);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

// "+5", "-2", " 0", each within 16 bits.
std::optional<qint16> termValue(QByteArrayView text)
{
    if (text == " 0")
        return qint16(0);
    if (text.isEmpty() || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const auto magnitude = unsignedDigits(text.sliced(1), false);
    const qint32 value = text[0] == '-' ? -magnitude.value_or(0) : magnitude.value_or(0);
    if (!magnitude || value < -32768 || value > 32767)
        return std::nullopt;
    return qint16(value);
}

// "(" term ")+(" term ") = "
std::optional<std::pair<qint16, qint16>> questionTerms(QByteArrayView text)
{
    if (!text.startsWith('(') || !text.endsWith(") = "))
        return std::nullopt;
    const QByteArrayView inner = text.sliced(1, text.size() - 5);
    const QByteArrayView plus(")+(");
    const auto *middle = std::search(inner.begin(), inner.end(), plus.begin(), plus.end());
    if (middle == inner.end())
        return std::nullopt;
    const auto term1 = termValue(QByteArrayView(inner.begin(), middle));
    const auto term2 = termValue(QByteArrayView(middle + plus.size(), inner.end()));
    if (!term1 || !term2)
        return std::nullopt;
    return std::pair{*term1, *term2};
}

int praiseRowOf(QByteArrayView word)
{
    for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
        if (word == QByteArrayView(DrillTexts::praiseWord(row)))
            return row;
    return 0;
}

} // namespace

QString DrillFileReader::Refusal::message() const
{
    return line > 0 ? QStringLiteral("%1 行目: %2").arg(line).arg(reason) : reason;
}

DrillFileReader::Result DrillFileReader::read(QByteArrayView bytes)
{
    Lines lines(bytes);
    QByteArrayView line;
    for (int header = 1; header <= DrillTexts::headerLineCount; ++header) {
        const QString what = headerLineWanted(header);
        if (auto refusal = lines.next(line, what))
            return *refusal;
        if (line != QByteArrayView(DrillTexts::headerLine(header)))
            return expected(lines.number(), what);
    }

    DrillContent content;
    content.title = DrillTexts::headerText(2).toString();
    while (!lines.atEnd()) {
        if (content.problems.size() == largestProblemCount)
            return expected(lines.number() + 1,
                            QStringLiteral("ファイルの終わり（問題は %1 題までです）")
                                .arg(largestProblemCount));

        DrillProblem problem;
        const QString answerWanted = QStringLiteral("答えの行（整数）");
        if (auto refusal = lines.next(line, answerWanted))
            return *refusal;
        const int answerLine = lines.number();
        const auto answer = answerValue(line);
        if (!answer)
            return expected(answerLine, answerWanted);

        const QString questionWanted = QStringLiteral("問題の行（「(+5)+(-2) = 」の形）");
        if (auto refusal = lines.next(line, questionWanted))
            return *refusal;
        const auto terms = questionTerms(line);
        if (!terms)
            return expected(lines.number(), questionWanted);
        problem.term1 = terms->first;
        problem.term2 = terms->second;
        problem.question = QString::fromLatin1(line);
        const qint32 sum = qint32(problem.term1) + qint32(problem.term2);
        if (*answer != sum)
            return expected(answerLine, QStringLiteral("%1 の答え「%2」")
                                            .arg(QString::fromLatin1(line.chopped(3)))
                                            .arg(sum));
        problem.answer = sum;

        for (QByteArrayView text : {"cls", "@mess"})
            if (auto refusal = lines.nextExactly(text))
                return *refusal;

        const QString praiseWanted = QStringLiteral("ほめ言葉の表にある言葉の行");
        if (auto refusal = lines.next(line, praiseWanted))
            return *refusal;
        problem.praiseRow = praiseRowOf(line);
        if (problem.praiseRow == 0)
            return expected(lines.number(), praiseWanted);
        // The picture belongs to the word: a KRC line of another row is wrong.
        if (auto refusal =
                lines.nextExactly(QByteArrayView(DrillTexts::krcLine(problem.praiseRow))))
            return *refusal;

        for (QByteArrayView text : {"@/", "/"})
            if (auto refusal = lines.nextExactly(text))
                return *refusal;
        content.problems << problem;
    }
    return content;
}

DrillFileReader::Result DrillFileReader::readFile(const QString &fileName)
{
    QByteArray bytes;
    const FileError error = FileSystem::native().readSmallFile(fileName, largestFileBytes(), bytes);
    switch (error.problem) {
    case FileProblem::None:
        break;
    case FileProblem::FolderMissing:
    case FileProblem::WorkingFolderGone:
    case FileProblem::NotAFolder:
        return Refusal{0, QStringLiteral("ファイル「%1」が見つかりません。").arg(fileName)};
    case FileProblem::IsAFolder:
        return Refusal{0, QStringLiteral("「%1」はフォルダです。").arg(fileName)};
    case FileProblem::NoPermission:
        return Refusal{0, QStringLiteral("ファイル「%1」を読む権限がありません。").arg(fileName)};
    case FileProblem::NotARegularFile:
    case FileProblem::DeviceName:
        return Refusal{
            0, QStringLiteral("「%1」は普通のファイルではないため、読みません。").arg(fileName)};
    case FileProblem::FileTooLarge:
        return Refusal{
            0,
            QStringLiteral("ファイル「%1」はドリルのファイルにしては大きすぎます。").arg(fileName)};
    default:
        return Refusal{0, QStringLiteral("ファイル「%1」を読めません。").arg(fileName)};
    }

    Result result = read(bytes);
    if (auto *content = std::get_if<DrillContent>(&result)) {
        // Qt would take a name beginning with ":" for one of its built-in resources.
        content->fileName =
            QFileInfo(fileName.startsWith(u':') ? u"./" + fileName : fileName).fileName();
    }
    return result;
}

qint64 DrillFileReader::largestFileBytes()
{
    static const qint64 largest = [] {
        qint64 header = 0;
        for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
            header += qint64(DrillTexts::headerLine(line).size()) + 2;
        size_t praise = 0;
        for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
            praise = std::max(praise,
                              DrillTexts::praiseWord(row).size() + DrillTexts::krcLine(row).size());
        // -65536 / (-32768)+(-32768) =␣ / cls / @mess / the word / its KRC line / @/ / "/",
        // each with its CR LF.
        const qint64 record =
            qint64(std::string_view("-65536(-32768)+(-32768) = cls@mess@//").size() + praise) +
            8 * 2;
        return header + largestProblemCount * record;
    }();
    return largest;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfilereader.h"

#include "drilltexts.h"
#include "kindquestion.h"
#include "kindtexts.h"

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

QString headerLineWanted(DrillKind kind, int line)
{
    const QStringView text = KindTexts::headerText(kind, line);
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

// "3", "-2", "0"; of 加法, at most five digits.
std::optional<qint32> answerValue(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const auto magnitude = unsignedDigits(negative ? text.sliced(1) : text, !negative);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

// The answer line of the other kinds: a product of three factors of 32767
// has fourteen digits.
std::optional<qint64> kindAnswerValue(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15 ||
        (digits[0] == '0' && (digits.size() > 1 || negative)) ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The question as the worksheet shows it: the drill's ASCII, and × and ÷.
QString questionText(QByteArrayView line)
{
    // As Latin-1, the code page 932 pairs 81 7E and 81 80 are U+0081 and ~,
    // U+0081 and U+0080.
    QString text = QString::fromLatin1(line);
    text.replace(QStringLiteral("\u0081~"), QStringLiteral("×"));
    text.replace(QStringLiteral("\u0081\u0080"), QStringLiteral("÷"));
    return text;
}

// "+5", "-2", " 0", each as the run can draw it: a magnitude of at most
// 32767 with either sign, so never -32768, although 16 bits would hold it.
std::optional<qint16> termValue(QByteArrayView text)
{
    if (text == " 0")
        return qint16(0);
    if (text.isEmpty() || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const auto magnitude = unsignedDigits(text.sliced(1), false);
    const qint32 value = text[0] == '-' ? -magnitude.value_or(0) : magnitude.value_or(0);
    if (!magnitude || value < -32767 || value > 32767)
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

// A question of the kind, for the refusal of a line that is none.
const char *questionExample(DrillKind kind)
{
    switch (kind) {
    case DrillKind::Addition:
        break;
    case DrillKind::Subtraction:
        return "(+3)-(-5) = ";
    case DrillKind::AddSubBracketed:
        return "(+3)-(-5)+(-2) = ";
    case DrillKind::AddSubPlain:
        return "-3+5-2 = ";
    case DrillKind::Multiplication:
        return "(+3)×(-5) = ";
    case DrillKind::Division:
        return "(+15)÷(-5) = ";
    case DrillKind::MulDiv:
        return "(-12)÷(+3)×(-2) = ";
    case DrillKind::Mixed:
        return "(+3)+(-4)×(+2) = ";
    }
    return "(+5)+(-2) = ";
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
    // The title says which kind of drill the file is; the header block must
    // be that kind's, byte for byte.
    DrillKind kind = DrillKind::Addition;
    for (int header = 1; header <= DrillTexts::headerLineCount; ++header) {
        const QString what = headerLineWanted(kind, header);
        if (auto refusal = lines.next(line, what))
            return *refusal;
        if (header == 2)
            for (int other = 0; other < drillKindCount; ++other)
                if (line == QByteArrayView(KindTexts::headerLine(DrillKind(other), 2)))
                    kind = DrillKind(other);
        if (line != QByteArrayView(KindTexts::headerLine(kind, header)))
            return expected(lines.number(), what);
    }

    DrillContent content;
    content.kind = kind;
    content.title = QStringView(KindTexts::headerText(kind, 2)).toString();
    const QString questionWanted =
        QStringLiteral("問題の行（「%1」の形）").arg(QString::fromUtf8(questionExample(kind)));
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
        const std::optional<qint64> answer = kind == DrillKind::Addition
                                                 ? std::optional<qint64>(answerValue(line))
                                                 : kindAnswerValue(line);
        if (!answer)
            return expected(answerLine, answerWanted);

        if (auto refusal = lines.next(line, questionWanted))
            return *refusal;
        problem.question = questionText(line);
        // 加法 as the problem procedures write it, or with a 0 as a term.
        if (const auto terms = kind == DrillKind::Addition ? questionTerms(line) : std::nullopt) {
            problem.term1 = terms->first;
            problem.term2 = terms->second;
            problem.answer = qint32(problem.term1) + qint32(problem.term2);
        } else if (const auto question = KindQuestion::read(
                       kind, std::string_view(line.data(), size_t(line.size())))) {
            if (kind == DrillKind::Addition) {
                problem.term1 = qint16(question->numbers[0]);
                problem.term2 = qint16(question->numbers[1]);
            }
            problem.answer = question->answer;
        } else {
            return expected(lines.number(), questionWanted);
        }
        if (*answer != problem.answer)
            return expected(answerLine, QStringLiteral("%1 の答え「%2」")
                                            .arg(questionText(line.chopped(3)))
                                            .arg(problem.answer));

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
    case FileProblem::TooManyLinks:
        return Refusal{
            0, QStringLiteral("「%1」のリンクが多すぎるか、循環しています。").arg(fileName)};
    case FileProblem::DeviceError:
        return Refusal{
            0,
            QStringLiteral("ファイル「%1」を読み込めませんでした（装置のエラー）。").arg(fileName)};
    case FileProblem::InUse:
        // Being written over in place by a save, for longer than a read waits.
        return Refusal{
            0, QStringLiteral("ファイル「%1」がほかのプログラムで使われています。").arg(fileName)};
    default:
        return Refusal{0, QStringLiteral("ファイル「%1」を読めません（システムのエラー番号 %2）。")
                              .arg(fileName)
                              .arg(error.code)};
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
        for (int kind = 0; kind < drillKindCount; ++kind) {
            qint64 bytes = 0;
            for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
                bytes += qint64(KindTexts::headerLine(DrillKind(kind), line).size()) + 2;
            header = std::max(header, bytes);
        }
        size_t praise = 0;
        for (int row = 1; row <= DrillTexts::praiseRowCount; ++row)
            praise = std::max(praise,
                              DrillTexts::praiseWord(row).size() + DrillTexts::krcLine(row).size());
        // The longest record of any kind, 乗除's: -1073676289 /
        // (-1073676289)×(-32767)÷(-32767) =␣ / cls / @mess / the word / its
        // KRC line / @/ / "/", each with its CR LF.  No 加法 record is longer.
        const qint64 record =
            qint64(std::string_view("-1073676289(-1073676289)\x81\x7e(-32767)\x81\x80(-32767) = "
                                    "cls@mess@//")
                       .size() +
                   praise) +
            8 * 2;
        return header + largestProblemCount * record;
    }();
    return largest;
}

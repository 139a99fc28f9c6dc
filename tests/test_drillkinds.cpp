// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kinds of drill: their header blocks, their problems read back by an
// evaluator of this test's own (every question parsed and computed, and
// compared with its answer line), the bounds of what is drawn, the exact
// number of different questions, and golden files of a few seeds.

#include "contentfingerprint.h"
#include "drillbody.h"
#include "drillfilereader.h"
#include "drillkind.h"
#include "drillmaker.h"
#include "drilltexts.h"
#include "kindtexts.h"
#include "linewriter.h"
#include "problemstate.h"
#include "randomsource.h"

#include "memorysink.h"
#include "qtprinters.h"
#include "scriptedsource.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QStringEncoder>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A draw of this size picks the top end of whatever range it is scaled to, which the
// largest-numbers test relies on.
constexpr double belowOne = 0x1.fffffffffffffp-1; // the largest double below 1

// The two-byte code page 932 codes as they stand in a drill line. parse() matches these bytes and
// turns them into the UTF-8 strings "×" and "÷", which the checks after it compare with.
constexpr std::string_view times = "\x81\x7e";   // ×
constexpr std::string_view divided = "\x81\x80"; // ÷

// Makes a whole drill in memory: the kind's header block, then `count` problems. The same options,
// seed, count and difficulty have to give the same bytes again, since the golden files are
// compared with this result.
std::string drillBytes(const DrillOptions &options, std::uint64_t seed, int count,
                       std::int16_t difficulty, bool distinct = false)
{
    ProblemState state;
    state.difficulty = difficulty;
    RandomSource source(seed);
    source.reseed();
    MemorySink sink;
    LineWriter writer;
    writer.start(sink);
    DrillBody::writeHeader(options.kind, writer);
    DrillBody::write(options, state, source, writer, count, distinct);
    // Checked without stopping, so that the bytes written so far still go back to the caller and
    // show in its own comparison.
    EXPECT_TRUE(writer.finish());
    return sink.bytes.toStdString();
}

// Splits at CR LF and leaves the CR LF out. A CR LF at the very end adds no empty last line, so a
// drill of n problems gives exactly the header lines plus 8n.
std::vector<std::string> linesOf(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            // Bytes after the last CR LF fail the running test and are left out of the result. The
            // lines before them are still returned.
            ADD_FAILURE() << "a line without CR LF at byte " << at;
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A question as this test reads it: its numbers, whether each was written
// in brackets, and the operators between them ("+", "-", "×", "÷").
struct Question
{
    // In a parsed question `bracketed` has one entry for each number and `operators` one fewer:
    // operators[i] stands between numbers[i] and numbers[i + 1].
    std::vector<long long> numbers;
    std::vector<bool> bracketed;
    std::vector<std::string> operators;
};

// Reads the digits from `at` on and leaves `at` behind them. After a failure `at` may have moved,
// so a caller has to give the line up, as parse() does.
std::optional<long long> digitsAt(std::string_view text, std::size_t &at)
{
    const std::size_t begin = at;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    // No digit at all fails, and so does a leading zero: "0" is read as 0, but "07" is refused, so
    // a number has just one written form.
    if (at == begin || (text[begin] == '0' && at - begin > 1))
        return std::nullopt;
    return value;
}

// number (operator number)* " = ", where a number is (+5), (-5) or 5, and
// the first may have a minus in front (-3+5-2).
std::optional<Question> parse(std::string_view line)
{
    // Three bytes are the " = " at the end. The fourth makes sure that something stands before it.
    if (line.size() < 4 || line.substr(line.size() - 3) != " = ")
        return std::nullopt;
    const std::string_view text = line.substr(0, line.size() - 3);
    Question question;
    std::size_t at = 0;
    // Holds for the first number only: a later minus is an operator, and the flag is cleared once
    // the first number is stored.
    bool negateNext = false;
    if (!text.empty() && text[0] == '-') {
        negateNext = true;
        ++at;
    }
    while (true) {
        long long number = 0;
        if (at < text.size() && text[at] == '(') {
            // A bracket needs its sign, so "(5)" is refused, and so is a minus in front of a
            // bracket, as in "-(+3)". The length is tested before the sign is looked at.
            if (negateNext || at + 1 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-'))
                return std::nullopt;
            const bool negative = text[at + 1] == '-';
            at += 2;
            const auto digits = digitsAt(text, at);
            // "(+0)" is refused: a zero is written bare, without sign or brackets. The end of the
            // text is tested before the closing bracket is read.
            if (!digits || *digits == 0 || at >= text.size() || text[at] != ')')
                return std::nullopt;
            ++at;
            number = negative ? -*digits : *digits;
            question.bracketed.push_back(true);
        } else {
            const auto digits = digitsAt(text, at);
            if (!digits)
                return std::nullopt;
            number = negateNext ? -*digits : *digits;
            question.bracketed.push_back(false);
        }
        question.numbers.push_back(number);
        negateNext = false;
        // The line may end only here, right after a number. In "3+" the loop comes round once
        // more, finds no digits and refuses the line.
        if (at == text.size())
            return question;
        // × and ÷ take two bytes, so two are compared and skipped. At the last byte substr() just
        // gives a shorter piece, which matches neither.
        if (text.substr(at, 2) == times || text.substr(at, 2) == divided) {
            question.operators.push_back(text.substr(at, 2) == times ? "×" : "÷");
            at += 2;
        } else if (text[at] == '+' || text[at] == '-') {
            question.operators.push_back(text[at] == '+' ? "+" : "-");
            ++at;
        } else {
            return std::nullopt;
        }
    }
}

// × and ÷ first, left to right, then + and −; nothing when a division is
// not exact or divides by 0.
std::optional<long long> evaluate(const Question &question)
{
    // The last entry of `terms` is the product being built: × and ÷ change it in place, + and -
    // start a new one. For 3+4×2 the list goes {3}, {3, 4}, {3, 8}, and the sum is 11.
    std::vector<long long> terms{question.numbers[0]};
    std::vector<std::string> additions;
    for (std::size_t i = 0; i < question.operators.size(); ++i) {
        const std::string &op = question.operators[i];
        const long long next = question.numbers[i + 1];
        if (op == "×") {
            terms.back() *= next;
        } else if (op == "÷") {
            // The test for 0 has to come first, since % by 0 is undefined. The division works on
            // the product so far: in 3×4÷6 it is 12 that is divided, which gives 2.
            if (next == 0 || terms.back() % next != 0)
                return std::nullopt;
            terms.back() /= next;
        } else {
            additions.push_back(op);
            terms.push_back(next);
        }
    }
    // additions[i] stands between terms[i] and terms[i + 1], so the first term is taken as it is
    // and the others are added or subtracted from left to right.
    long long value = terms[0];
    for (std::size_t i = 0; i < additions.size(); ++i)
        value += additions[i] == "+" ? terms[i + 1] : -terms[i + 1];
    return value;
}

// The length of the result counts bytes, not operators: × and ÷ are two bytes each in UTF-8, + and
// - one.
std::string operatorsOf(const Question &question)
{
    std::string joined;
    for (const std::string &op : question.operators)
        joined += op;
    return joined;
}

long long magnitude(long long value)
{
    return value < 0 ? -value : value;
}

// What the kind's options let a question be, checked on the question as
// written: the operators, the brackets, the number of terms, and that each
// drawn number (a term, a factor, a divisor or a quotient) lies within the
// difficulty and is 0 only with the option.
void expectWithinTheKind(const DrillOptions &options, int difficulty, const Question &q,
                         const std::string &line)
{
    // Puts the question's line into the message of any check that fails below.
    SCOPED_TRACE(line);
    const std::string ops = operatorsOf(q);
    // The code below indexes numbers by position, so a wrong count ends this function at once. An
    // ASSERT returns only from the function it is in, and the calling test looks for failures
    // itself.
    ASSERT_EQ(q.numbers.size(), std::size_t(options.termCount()));
    // The bounds for a number that comes straight from a draw. It works on the magnitude, so the
    // minus in front of a term of the kind without brackets makes no difference.
    const auto drawn = [&](long long value) {
        EXPECT_LE(magnitude(value), difficulty);
        if (!options.withZero) {
            EXPECT_NE(value, 0);
        }
    };
    // The divisor and the quotient are the drawn numbers, and the dividend is their product. The
    // dividend may therefore pass the difficulty: at difficulty 9, (+81)÷(+9) is within bounds.
    // The divisor may not be 0, even with the option for 0.
    const auto division = [&](long long dividend, long long divisor) {
        EXPECT_NE(divisor, 0);
        EXPECT_LE(magnitude(divisor), difficulty);
        ASSERT_EQ(dividend % divisor, 0);
        drawn(dividend / divisor);
    };
    // Without brackets no number may be bracketed. In the other kinds the brackets belong to the
    // nonzero numbers, and a 0 stands bare.
    const bool plain = options.kind == DrillKind::AddSubPlain;
    for (std::size_t i = 0; i < q.numbers.size(); ++i)
        EXPECT_EQ(q.bracketed[i], !plain && q.numbers[i] != 0) << "number " << i;
    if (plain) {
        EXPECT_NE(line[0], '+');
    }

    switch (options.kind) {
    case DrillKind::Addition:
    case DrillKind::Subtraction: {
        EXPECT_EQ(ops, options.kind == DrillKind::Addition ? "+" : "-");
        drawn(q.numbers[0]);
        drawn(q.numbers[1]);
        // The sign of the product tells the two signs apart: at least 0 for like signs, at most 0
        // for unlike ones. A 0 term makes the product 0 and so satisfies either rule.
        const long long signs = q.numbers[0] * q.numbers[1];
        if (options.signs == SignRule::SameOnly) {
            EXPECT_GE(signs, 0);
        }
        if (options.signs == SignRule::DifferentOnly) {
            EXPECT_LE(signs, 0);
        }
        break;
    }
    case DrillKind::AddSubBracketed:
    case DrillKind::AddSubPlain:
        for (long long number : q.numbers)
            drawn(number);
        for (const std::string &op : q.operators)
            EXPECT_TRUE(op == "+" || op == "-");
        break;
    case DrillKind::Multiplication:
        for (long long number : q.numbers)
            drawn(number);
        EXPECT_EQ(ops, options.termCount() == 2 ? "×" : "××");
        break;
    case DrillKind::Division:
        EXPECT_EQ(ops, "÷");
        division(q.numbers[0], q.numbers[1]);
        break;
    case DrillKind::MulDiv:
        // In a÷b×c the first number is the multiple of the second, so the first division already
        // comes out whole, as in (-12)÷(+3)×(-2).
        if (ops == "÷×") {
            division(q.numbers[0], q.numbers[1]);
            drawn(q.numbers[2]);
        } else {
            ASSERT_EQ(ops, "×÷");
            // In a×b÷c the first number itself has to be a multiple of c. (+6)×(+4)÷(+3) passes
            // with the quotient 2, while (+3)×(+4)÷(+6) fails although its value, 2, is whole.
            division(q.numbers[0], q.numbers[2]);
            drawn(q.numbers[1]);
        }
        break;
    case DrillKind::Mixed: {
        // Three numbers have two operators, so a length of three bytes means one two-byte operator
        // and one of + and -.
        ASSERT_EQ(ops.size(), std::string("×").size() + 1);
        // Tells whether the pair joined by × or ÷ comes first. In 3-8÷2 it does not: `at` is 1,
        // the pair is 8 and 2, and the number left over is the one at 0.
        const bool first = ops.substr(0, 2) == "×" || ops.substr(0, 2) == "÷";
        const std::size_t at = first ? 0 : 1; // the multiplicative pair's first number
        const std::string op = first ? ops.substr(0, 2) : ops.substr(1);
        ASSERT_TRUE(op == "×" || op == "÷") << ops;
        if (op == "×") {
            drawn(q.numbers[at]);
            drawn(q.numbers[at + 1]);
        } else {
            division(q.numbers[at], q.numbers[at + 1]);
        }
        drawn(q.numbers[first ? 2 : 0]);
        break;
    }
    }
}

// Every option of every kind, the default 加法 among them.
std::vector<DrillOptions> everyChoice()
{
    // Tries each combination and keeps what checkDrillOptions() accepts at difficulty 1. Terms 0
    // leaves the number to the kind, so a given number equal to the kind's own is dropped: it
    // would be the same drill twice.
    std::vector<DrillOptions> choices;
    for (int kind = 0; kind < drillKindCount; ++kind)
        for (int terms = 0; terms <= 4; ++terms)
            for (SignRule signs : {SignRule::Both, SignRule::SameOnly, SignRule::DifferentOnly})
                for (bool withZero : {false, true}) {
                    const DrillOptions options{DrillKind(kind), terms, signs, withZero};
                    // A number of terms only where it is not the kind's own.
                    if (!checkDrillOptions(options, 1) &&
                        (terms == 0 || terms != DrillOptions{DrillKind(kind)}.termCount()))
                        choices.push_back(options);
                }
    return choices;
}

// Names a choice in failure messages. The terms shown are those in effect, so a 0 in the options
// appears as the kind's own number.
std::string describe(const DrillOptions &options)
{
    return "kind " + std::to_string(int(options.kind)) + ", terms " +
           std::to_string(options.termCount()) + ", signs " + std::to_string(int(options.signs)) +
           (options.withZero ? ", with 0" : "");
}

// The program's source, which gives up after a number of draws: a loop
// that waits for a question it can never draw fails instead of hanging.
class CappedSource : public UniformSource
{
public:
    // `draws` is the number of draws that succeed. The next one throws.
    explicit CappedSource(std::uint64_t seed, long long draws) : m_source(seed), m_left(draws) {}
    // Reseeding does not give back any draws: the limit holds for the whole life of the object.
    void reseed() override { m_source.reseed(); }
    double draw() override
    {
        // With 2 left, two draws bring the counter to 1 and 0, and the third makes it -1 and
        // throws. The exception passes through the code that asked for the draw to the test that
        // catches it.
        if (--m_left < 0)
            throw std::runtime_error("too many draws");
        return m_source.draw();
    }

private:
    RandomSource m_source;
    long long m_left;
};

// The different question lines of a drill that has its header. Repeated questions fall together in
// the set, so its size is the number of different ones.
std::set<std::string> questionLines(const std::string &bytes)
{
    const std::vector<std::string> lines = linesOf(bytes);
    std::set<std::string> questions;
    // A problem is 8 lines, the answer first and the question second. After 20 header lines the
    // first answer has index 20, and the questions have 21, 29 and so on.
    for (std::size_t i = DrillTexts::headerLineCount + 1; i < lines.size(); i += 8)
        questions.insert(lines[i]);
    return questions;
}

} // namespace

TEST(DrillKinds, EveryQuestionComputesToItsAnswerLineWithinTheKindsBounds)
{
    const std::vector<DrillOptions> choices = everyChoice();
    ASSERT_EQ(choices.size(), 30u); // 加法 6, 減法 6, 加減 4 and 4, 乗法 4, 除法, 乗除, 四則 2 each
    for (const DrillOptions &options : choices)
        for (std::int16_t difficulty : {1, 9, 32767}) {
            SCOPED_TRACE(describe(options) + ", difficulty " + std::to_string(difficulty));
            // Adding the difficulty to the seed gives the three difficulties different draws while
            // every run of the test repeats the same ones.
            const std::vector<std::string> lines =
                linesOf(drillBytes(options, 20270103 + difficulty, 3000, difficulty));
            // The loop below reads up to at + 7 without further tests, which is in range only if
            // the problems come to exactly 8 lines each.
            ASSERT_EQ(lines.size(), std::size_t(DrillTexts::headerLineCount + 8 * 3000));
            bool zeroSeen = false;
            for (std::size_t at = DrillTexts::headerLineCount; at < lines.size(); at += 8) {
                // The question is read and computed without the program's help, and only then
                // compared with the answer line, so a mistake shared by the program's question and
                // answer shows here.
                const std::optional<Question> question = parse(lines[at + 1]);
                ASSERT_TRUE(question) << lines[at + 1];
                const std::optional<long long> value = evaluate(*question);
                ASSERT_TRUE(value) << lines[at + 1];
                // Compared as text, not as a number: an answer written "+5" or "05" would fail
                // too.
                ASSERT_EQ(lines[at], std::to_string(*value)) << lines[at + 1];
                expectWithinTheKind(options, difficulty, *question, lines[at + 1]);
                for (long long number : question->numbers)
                    zeroSeen = zeroSeen || number == 0;
                EXPECT_EQ(lines[at + 2], "cls");
                EXPECT_EQ(lines[at + 3], "@mess");
                // Looks the praise word up to learn its row. The bound is tested before the table
                // is read, and a word found nowhere leaves `row` one past the last.
                int row = 1;
                while (row <= DrillTexts::praiseRowCount &&
                       lines[at + 4] != DrillTexts::praiseWord(row))
                    ++row;
                ASSERT_LE(row, DrillTexts::praiseRowCount) << "no praise word: " << lines[at + 4];
                // The KRC line has to belong to the same row as the praise word above it, not just
                // to some row.
                EXPECT_EQ(lines[at + 5], DrillTexts::krcLine(row));
                EXPECT_EQ(lines[at + 6], "@/");
                EXPECT_EQ(lines[at + 7], "/");
                // Ends the test at the first bad problem. It also catches a fatal failure inside
                // expectWithinTheKind(), which by itself would only return here and let the loop
                // go on.
                if (::testing::Test::HasFailure())
                    return;
            }
            // At 9 a number has 19 possible values with 0, so 3000 problems show a 0 for practical
            // purposes always. At 32767 it is one value in 65535, and its absence would prove
            // nothing.
            if (difficulty == 9) {
                EXPECT_EQ(zeroSeen, options.withZero);
            }
        }
}

TEST(DrillKinds, TheLargestNumbersGiveTrueAnswersBeyondSixteenBits)
{
    // Every draw the largest below 1: each number the most negative the
    // difficulty allows, and the last praise row.
    const auto record = [](DrillOptions options) {
        // Makes one problem without a header, so the expected texts below begin with the answer.
        ProblemState state;
        state.difficulty = 32767;
        ScriptedSource source({belowOne});
        MemorySink sink;
        LineWriter writer;
        writer.start(sink);
        DrillBody::write(options, state, source, writer, 1, false);
        // Has to come before the bytes are looked at: the writer hands lines on in chunks, and one
        // short problem is still waiting in it.
        writer.finish();
        return sink.bytes.toStdString();
    };
    // The six lines after the answer and the question, the same for all four kinds below because
    // the same draw picks the praise row.
    const std::string lastRow = "cls\r\n@mess\r\n" + std::string(DrillTexts::praiseWord(20)) +
                                "\r\n" + std::string(DrillTexts::krcLine(20)) + "\r\n@/\r\n/\r\n";
    // 32767 × 32767 is 1073676289, and times -32767 it is -35181150961663, far beyond 32 bits as
    // well.
    EXPECT_EQ(record({DrillKind::Multiplication, 3}),
              "-35181150961663\r\n(-32767)\x81\x7e(-32767)\x81\x7e(-32767) = \r\n" + lastRow);
    // Divisor and quotient are both -32767, so the dividend written is their product, +1073676289,
    // and the answer is the quotient.
    EXPECT_EQ(record({DrillKind::Division}),
              "-32767\r\n(+1073676289)\x81\x80(-32767) = \r\n" + lastRow);
    // Without brackets the signs of the terms serve as operators: four times -32767 is -131068.
    EXPECT_EQ(record({DrillKind::AddSubPlain, 4}),
              "-131068\r\n-32767-32767-32767-32767 = \r\n" + lastRow);
    // With brackets the operators are drawn as well, and the largest draw gives a minus: -32767 +
    // 32767 + 32767 + 32767 is 65534.
    EXPECT_EQ(record({DrillKind::AddSubBracketed, 4}),
              "65534\r\n(-32767)-(-32767)-(-32767)-(-32767) = \r\n" + lastRow);
}

TEST(DrillKinds, EachDrawsExactlyTheDifferentQuestionsItCounts)
{
    // At difficulty 2 every question of a kind can be drawn: asking for as
    // many different ones as distinctCount() says gives that many different
    // lines, and a long run without the option draws none beyond them.
    for (const DrillOptions &options : everyChoice()) {
        SCOPED_TRACE(describe(options));
        // With 4 bracketed terms and 0 allowed, difficulty 2 gives 5 values a term and 8 choices
        // of operators: 625 × 8 = 5000 questions.
        const std::int64_t count = DrillBody::distinctCount(options, 2);
        ASSERT_GT(count, 0);
        // Also keeps the count within an int, to which it is converted for the call of write()
        // below.
        ASSERT_LE(count, 32767);
        ProblemState state;
        state.difficulty = 2;
        // If the count were larger than what can be drawn, the search for one more different
        // question would not end. The limit on draws turns that into a failure.
        CappedSource capped(7, 100'000'000);
        UniformSource &source = capped; // through the interface
        MemorySink sink;
        LineWriter writer;
        writer.start(sink);
        DrillBody::writeHeader(options.kind, writer);
        try {
            DrillBody::write(options, state, source, writer, int(count), true);
        } catch (const std::runtime_error &) {
            // The drill is incomplete here, so the checks on its lines are skipped and the next
            // choice is tried.
            ADD_FAILURE() << "fewer than " << count << " different questions";
            continue;
        }
        writer.finish();
        const std::set<std::string> all = questionLines(sink.bytes.toStdString());
        // `count` problems were written, so as many different lines means that none was repeated.
        EXPECT_EQ(std::int64_t(all.size()), count);

        // A second seed and no demand for different questions. A line missing from the first set
        // would mean that distinctCount() is too small.
        const std::set<std::string> drawn = questionLines(drillBytes(options, 8, 30000, 2));
        for (const std::string &line : drawn)
            EXPECT_TRUE(all.count(line)) << "not counted: " << line;
    }
}

TEST(DrillKinds, DistinctCountsAtTheLargestDifficulty)
{
    const auto count = [](DrillOptions options) {
        return DrillBody::distinctCount(options, 32767);
    };
    // The values from -32767 to 32767 without 0: 65534 of them. The type matters, since n * n is
    // 4294705156 and does not fit in 32 bits.
    const std::int64_t n = 2 * 32767;
    EXPECT_EQ(count({}), n * n); // the default, as the run has always counted it
    // Two choices of sign for the pair, times 32767 magnitudes for each term. The LL makes the
    // whole product 64 bits wide.
    EXPECT_EQ(count({DrillKind::Subtraction, 0, SignRule::SameOnly}), 2 * 32767LL * 32767);
    // Only the quotient gains the value 0. The divisor keeps its n values, hence n * (n + 1) and
    // not (n + 1) squared.
    EXPECT_EQ(count({DrillKind::Division, 0, SignRule::Both, true}), n * (n + 1));
    EXPECT_EQ(count({DrillKind::Multiplication, 3}), n * n * n);
    // 4 terms of 65535 values and 8 operators pass 64 bits: the count stops there.
    EXPECT_EQ(count({DrillKind::AddSubBracketed, 4, SignRule::Both, true}), INT64_MAX);
    // Difficulty 0 without the option for 0 leaves no number to draw, so there is no question at
    // all.
    EXPECT_EQ(DrillBody::distinctCount({DrillKind::Mixed}, 0), 0);
}

TEST(DrillKinds, TheDefaultOptionsMakeTheProgramsAdditionDrill)
{
    QFile golden(TKM_TEST_DATA "/seed42-count5-difficulty9.tkm");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Empty options stand for the default kind. The comparison covers the header block and the
    // problems, byte for byte.
    EXPECT_EQ(QByteArray::fromStdString(drillBytes({}, 42, 5, 9)), golden.readAll());
    // Options that say what the default does are the default.
    EXPECT_TRUE((DrillOptions{DrillKind::Addition, 2}).isDefault());
    // One option that differs, here the 0 as a term, is enough to make it no longer the default,
    // even though the kind is still 加法.
    EXPECT_FALSE((DrillOptions{DrillKind::Addition, 0, SignRule::Both, true}).isDefault());
}

TEST(DrillKinds, GoldenFiles)
{
    // clang-format off
    const struct {
        // The file name repeats the options, seed, count and difficulty of its row for the reader.
        // The test takes nothing from the name, so the two have to be kept in step by hand.
        const char *file;
        DrillOptions options;
        std::uint64_t seed;
        int count;
        std::int16_t difficulty;
    } cases[] = {
        {"add-same-zero-seed3-count8-difficulty9.tkm", {DrillKind::Addition, 0, SignRule::SameOnly, true}, 3, 8, 9},
        {"add-different-seed4-count8-difficulty20.tkm", {DrillKind::Addition, 0, SignRule::DifferentOnly}, 4, 8, 20},
        {"sub-seed1-count8-difficulty9.tkm", {DrillKind::Subtraction}, 1, 8, 9},
        {"sub-different-zero-seed2-count8-difficulty9.tkm", {DrillKind::Subtraction, 0, SignRule::DifferentOnly, true}, 2, 8, 9},
        {"addsub-seed1-count8-difficulty9.tkm", {DrillKind::AddSubBracketed}, 1, 8, 9},
        {"addsub-4terms-zero-seed2-count8-difficulty12.tkm", {DrillKind::AddSubBracketed, 4, SignRule::Both, true}, 2, 8, 12},
        {"plain-seed1-count8-difficulty9.tkm", {DrillKind::AddSubPlain}, 1, 8, 9},
        {"plain-4terms-zero-seed2-count8-difficulty9.tkm", {DrillKind::AddSubPlain, 4, SignRule::Both, true}, 2, 8, 9},
        {"mul-seed1-count8-difficulty9.tkm", {DrillKind::Multiplication}, 1, 8, 9},
        {"mul-3factors-zero-seed2-count8-difficulty9.tkm", {DrillKind::Multiplication, 3, SignRule::Both, true}, 2, 8, 9},
        {"div-seed1-count8-difficulty9.tkm", {DrillKind::Division}, 1, 8, 9},
        {"div-zero-seed2-count8-difficulty100.tkm", {DrillKind::Division, 0, SignRule::Both, true}, 2, 8, 100},
        {"muldiv-seed1-count8-difficulty9.tkm", {DrillKind::MulDiv}, 1, 8, 9},
        {"mixed-seed1-count8-difficulty9.tkm", {DrillKind::Mixed}, 1, 8, 9},
        {"mixed-zero-seed2-count8-difficulty9.tkm", {DrillKind::Mixed, 0, SignRule::Both, true}, 2, 8, 9},
    };
    // clang-format on
    const bool update = qEnvironmentVariableIsSet("TKM_UPDATE_GOLDEN");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray made =
            QByteArray::fromStdString(drillBytes(c.options, c.seed, c.count, c.difficulty));
        QFile golden(QStringLiteral(TKM_TEST_DATA "/kinds/") + QLatin1StringView(c.file));
        // With TKM_UPDATE_GOLDEN set the files are overwritten and nothing is compared, so such a
        // run says nothing about whether the drills are right. Look through the changed files
        // before keeping them.
        if (update) {
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(made);
            continue;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(made, golden.readAll());
    }
}

TEST(KindTexts, EveryHeaderHasTheStructureOfTheAdditionOne)
{
    // The lines that are not the kind's own texts are 加法's, byte for byte;
    // each kind's title is its own.
    const int shared[] = {1, 3, 7, 12, 13, 14, 15, 17, 19, 20};
    // The set drops equal titles, so its size at the end equals the number of kinds only if no two
    // kinds share one.
    std::set<std::string_view> titles;
    for (int kind = 0; kind < drillKindCount; ++kind) {
        SCOPED_TRACE(kind);
        for (int line : shared)
            EXPECT_EQ(KindTexts::headerLine(DrillKind(kind), line), DrillTexts::headerLine(line));
        for (int line = 1; line <= DrillTexts::headerLineCount; ++line)
            EXPECT_FALSE(KindTexts::headerLine(DrillKind(kind), line).empty());
        titles.insert(KindTexts::headerLine(DrillKind(kind), 2));
        const std::string_view example1 = KindTexts::headerLine(DrillKind(kind), 4);
        const std::string_view example2 = KindTexts::headerLine(DrillKind(kind), 8);
        // Twelve bytes are the six two-byte characters of the label. What follows the label is the
        // kind's own text and is not compared.
        EXPECT_EQ(example1.substr(0, 12), DrillTexts::headerLine(4).substr(0, 12)); // ＜例題１＞　
        EXPECT_EQ(example2.substr(0, 12), DrillTexts::headerLine(8).substr(0, 12)); // ＜例題２＞　
    }
    EXPECT_EQ(titles.size(), std::size_t(drillKindCount));
}

TEST(KindTexts, UnicodeAndCodePage932FormsAgree)
{
    // As for 加法's texts: only where this Qt has a converter.
    QStringEncoder toCp932("windows-31j");
    if (!toCp932.isValid())
        GTEST_SKIP() << "this Qt has no code page 932 converter";
    for (int kind = 0; kind < drillKindCount; ++kind)
        for (int line = 1; line <= DrillTexts::headerLineCount; ++line) {
            const std::string_view bytes = KindTexts::headerLine(DrillKind(kind), line);
            const QByteArray encoded = toCp932.encode(KindTexts::headerText(DrillKind(kind), line));
            // Compared as hex text, so that a failure shows readable codes instead of raw bytes.
            EXPECT_EQ(encoded.toHex(' '),
                      QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' '))
                << "kind " << kind << ", line " << line;
        }
    EXPECT_FALSE(toCp932.hasError());
    // The operators of the questions are these characters' codes.
    EXPECT_EQ(toCp932.encode(u"×÷"), QByteArray("\x81\x7e\x81\x80"));
}

TEST(DrillOptions, CheckedPackedAndUnpacked)
{
    // clang-format off
    const struct {
        DrillOptions options;
        std::int16_t difficulty;
        // What checkDrillOptions() has to answer, with nothing meaning that the options are
        // allowed.
        std::optional<DrillOptionsProblem> problem;
    } cases[] = {
        {{}, -5, std::nullopt}, // the default takes every difficulty
        {{DrillKind::Addition, 0, SignRule::Both, true}, 0, DrillOptionsProblem::DifficultyBelowOne},
        {{DrillKind::Subtraction, 0, SignRule::DifferentOnly}, 1, std::nullopt},
        {{DrillKind::Subtraction, 3}, 9, DrillOptionsProblem::TermsNotForKind},
        {{DrillKind::Division, 2}, 9, std::nullopt},
        {{DrillKind::AddSubPlain, 4}, 9, std::nullopt},
        {{DrillKind::AddSubPlain, 2}, 9, DrillOptionsProblem::TermsOutOfRange},
        {{DrillKind::AddSubBracketed, 5}, 9, DrillOptionsProblem::TermsOutOfRange},
        {{DrillKind::Multiplication, 3}, 9, std::nullopt},
        {{DrillKind::Multiplication, 4}, 9, DrillOptionsProblem::TermsOutOfRange},
        {{DrillKind::Multiplication, 0, SignRule::SameOnly}, 9, DrillOptionsProblem::SignsNotForKind},
        {{DrillKind::Mixed, 0, SignRule::Both, true}, 32767, std::nullopt},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.options));
        EXPECT_EQ(checkDrillOptions(c.options, c.difficulty), c.problem);
        const auto unpacked = DrillOptions::fromPacked(int(c.options.kind), c.options.packed());
        // The packed code holds the options and not the difficulty, so options refused only for
        // the difficulty still unpack. Those refused for themselves must not.
        if (c.problem == std::nullopt || c.problem == DrillOptionsProblem::DifficultyBelowOne) {
            ASSERT_TRUE(unpacked);
            EXPECT_EQ(unpacked->kind, c.options.kind);
            // The effective numbers are compared, not the fields: 2 terms given for 除法 and 0 terms
            // mean the same drill and share one code, so the field may come back different.
            EXPECT_EQ(unpacked->termCount(), c.options.termCount());
            EXPECT_EQ(unpacked->signs, c.options.signs);
            EXPECT_EQ(unpacked->withZero, c.options.withZero);
        } else {
            EXPECT_EQ(unpacked, std::nullopt);
        }
    }
    EXPECT_EQ(DrillOptions{}.packed(), 0);
    // One drill, one code: the kind's own number of terms, given or not.
    EXPECT_EQ((DrillOptions{DrillKind::Addition, 2}).packed(), 0);
    EXPECT_EQ((DrillOptions{DrillKind::AddSubPlain, 3}).packed(),
              DrillOptions{DrillKind::AddSubPlain}.packed());
    // Kinds are numbered from 0, so drillKindCount is the first number that names none.
    EXPECT_EQ(DrillOptions::fromPacked(drillKindCount, 0), std::nullopt);
    EXPECT_EQ(DrillOptions::fromPacked(0, 3 << 3), std::nullopt); // no fourth sign rule
    EXPECT_EQ(DrillOptions::fromPacked(0, 1 << 6), std::nullopt); // bits for options to come
}

namespace {

// The message with which the reader turns the bytes down, or an empty string when it accepts them.
// Tests compare with QString() to say that a drill is read.
QString refusalOf(const std::string &bytes)
{
    const DrillFileReader::Result result =
        DrillFileReader::read(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
    return refusal ? refusal->message() : QString();
}

// The bytes with line `number` (1-based) replaced.
std::string withLine(const std::string &bytes, int number, const std::string &text)
{
    std::vector<std::string> lines = linesOf(bytes);
    // at() throws for a number beyond the last line, so a wrong line number in a test cannot pass
    // unnoticed. Only the one line changes: a new question keeps the old answer unless that is
    // replaced too.
    lines.at(std::size_t(number - 1)) = text;
    std::string joined;
    for (const std::string &line : lines)
        joined += line + "\r\n";
    return joined;
}

} // namespace

TEST(DrillKindsReadBack, EveryKindAndOptionIsReadWithItsAnswers)
{
    for (const DrillOptions &options : everyChoice())
        for (std::int16_t difficulty : {9, 32767}) {
            SCOPED_TRACE(describe(options) + ", difficulty " + std::to_string(difficulty));
            const std::string bytes = drillBytes(options, 99, 500, difficulty);
            const DrillFileReader::Result result =
                DrillFileReader::read(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
            // Reads the bytes a second time to show the refusal's message if there is one. It has
            // to come before std::get, which would throw if `result` held a refusal.
            ASSERT_EQ(refusalOf(bytes), QString());
            const DrillContent &content = std::get<DrillContent>(result);
            EXPECT_EQ(content.kind, options.kind);
            EXPECT_EQ(content.title.toStdU16String(), KindTexts::headerText(options.kind, 2));
            ASSERT_EQ(content.problems.size(), 500);
            const std::vector<std::string> lines = linesOf(bytes);
            for (qsizetype i = 0; i < content.problems.size(); ++i) {
                // The index of the problem's answer line: with 20 header lines, problem 0 is at 20
                // and problem 1 at 28.
                const std::size_t at = std::size_t(DrillTexts::headerLineCount + 8 * i);
                const DrillProblem &problem = content.problems[i];
                ASSERT_EQ(std::to_string(problem.answer), lines[at]);
                // Latin-1 turns each byte into the character of the same number, so × arrives as
                // U+0081 and "~" and ÷ as U+0081 and U+0080. The next line replaces these pairs by
                // the real signs.
                QString question = QString::fromLatin1(lines[at + 1]);
                question.replace(u"\u0081~"_qs, u"×"_qs).replace(u"\u0081\u0080"_qs, u"÷"_qs);
                EXPECT_EQ(problem.question, question);
                EXPECT_EQ(DrillTexts::praiseWord(problem.praiseRow), lines[at + 4]);
            }
        }
}

TEST(DrillKindsReadBack, AnythingElseIsRefusedWithItsLine)
{
    // Three problems are enough, as the cases below change only the header or the first record.
    // The others stay as the program wrote them.
    const std::string division = drillBytes({DrillKind::Division}, 5, 3, 9);
    const std::string mulDiv = drillBytes({DrillKind::MulDiv}, 5, 3, 9);
    const std::string plain = drillBytes({DrillKind::AddSubPlain}, 5, 3, 9);
    const std::string subtraction = drillBytes({DrillKind::Subtraction}, 5, 3, 9);
    // clang-format off
    const struct {
        std::string bytes;
        // The whole message in UTF-8, line number included, so changing the reader's wording means
        // changing these texts too.
        const char *refusal;
    } cases[] = {
        // Record 1 is lines 21 to 28: the answer at 21, the question at 22.
        {withLine(division, 22, "(+7)\x81\x80(+2) = "), "22 行目: 問題の行（「(+15)÷(-5) = 」の形）が必要です。"},
        {withLine(division, 22, "(+7)\x81\x80" "0 = "), "22 行目: 問題の行（「(+15)÷(-5) = 」の形）が必要です。"},
        {withLine(division, 22, "(+98304)\x81\x80(+3) = "), "22 行目: 問題の行（「(+15)÷(-5) = 」の形）が必要です。"},
        {withLine(withLine(division, 21, "3"), 22, "(+6)\x81\x80(+3) = "), "21 行目: (+6)÷(+3) の答え「2」が必要です。"},
        {withLine(division, 22, "(+6)+(+3) = "), "22 行目: 問題の行（「(+15)÷(-5) = 」の形）が必要です。"},
        {withLine(mulDiv, 22, "(+3)\x81\x7e(+4)\x81\x80(+6) = "), "22 行目: 問題の行（「(-12)÷(+3)×(-2) = 」の形）が必要です。"},
        {withLine(mulDiv, 22, "(+6)\x81\x80(+3)\x81\x80(+1) = "), "22 行目: 問題の行（「(-12)÷(+3)×(-2) = 」の形）が必要です。"},
        {withLine(plain, 22, "+3+5-2 = "), "22 行目: 問題の行（「-3+5-2 = 」の形）が必要です。"},
        {withLine(plain, 22, "(+3)+5-2 = "), "22 行目: 問題の行（「-3+5-2 = 」の形）が必要です。"},
        {withLine(plain, 22, "3+5-2-1+1 = "), "22 行目: 問題の行（「-3+5-2 = 」の形）が必要です。"},
        {withLine(subtraction, 22, "(+0)-(+3) = "), "22 行目: 問題の行（「(+3)-(-5) = 」の形）が必要です。"},
        {withLine(subtraction, 22, "(+32768)-(+3) = "), "22 行目: 問題の行（「(+3)-(-5) = 」の形）が必要です。"},
        {withLine(subtraction, 22, "(+3)+(+3) = "), "22 行目: 問題の行（「(+3)-(-5) = 」の形）が必要です。"},
        // A header block is one kind's whole: 減法's title with 加法's examples.
        {withLine(subtraction, 4, std::string(DrillTexts::headerLine(4))),
         "4 行目: ヘッダーの 4 行目「＜例題１＞　正の数をひく」が必要です。"},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(refusalOf(c.bytes), QString::fromUtf8(c.refusal));
    // The answer of 乗法 may pass 32 bits; it is read as written.
    EXPECT_EQ(refusalOf(drillBytes({DrillKind::Multiplication, 3}, 5, 300, 32767)), QString());
}

TEST(DrillKindsReadBack, TheContentFingerprintTellsDrillsOfAKindApart)
{
    // Two 除法 drills of the same praise rows and other questions, and a
    // drill of the same lines under another kind.
    const std::string first = drillBytes({DrillKind::Division}, 5, 3, 9);
    std::string other = withLine(first, 22, "(+8)\x81\x80(+2) = ");
    // The answer has to follow the new question, 8÷2 = 4. Otherwise the reader would refuse the
    // drill and std::get in contentOf() would throw.
    other = withLine(other, 21, "4");
    const auto contentOf = [](const std::string &bytes) {
        return std::get<DrillContent>(
            DrillFileReader::read(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    };
    DrillContent asAnotherKind = contentOf(first);
    // Only the kind changes while title and problems stay, so a different fingerprint shows that
    // the kind itself is part of it.
    asAnotherKind.kind = DrillKind::MulDiv;
    EXPECT_NE(ContentFingerprint::of(contentOf(first)), ContentFingerprint::of(contentOf(other)));
    EXPECT_NE(ContentFingerprint::of(contentOf(first)), ContentFingerprint::of(asAnotherKind));
}

namespace {

// The numbers of a question that were drawn, and how: for a division its
// divisor and its quotient (the dividend is their product), every other
// number as written.
struct Drawn
{
    std::vector<long long> numbers;  // terms, factors and quotients
    std::vector<long long> divisors; // never 0
    std::vector<std::string> additions;
};

// `plain`: 加減 without brackets, -3+5-2, whose operators are the signs of
// the terms after them.
Drawn drawnOf(const Question &q, bool plain)
{
    Drawn drawn;
    // Marks the numbers that are products of a divisor and a quotient. They were not drawn and
    // would spoil the statistics.
    std::vector<bool> dividend(q.numbers.size(), false);
    for (std::size_t i = 0; i < q.operators.size(); ++i) {
        if (q.operators[i] == "÷") {
            // a÷b: a is the dividend; a×b÷c (乗除): a is c's multiple.
            const std::size_t at = i == 1 && q.operators[0] == "×" ? 0 : i;
            dividend[at] = true;
            drawn.divisors.push_back(q.numbers[i + 1]);
            // The quotient is counted in place of the dividend. (+6)×(+4)÷(+3) gives the divisor 3
            // and the quotient 2 here, and the second loop adds the 4.
            drawn.numbers.push_back(q.numbers[at] / q.numbers[i + 1]);
        } else if (q.operators[i] == "+" || q.operators[i] == "-") {
            drawn.additions.push_back(q.operators[i]);
        }
    }
    for (std::size_t i = 0; i < q.numbers.size(); ++i) {
        // The number after a ÷ is already in `divisors` and must not be counted again with the
        // others.
        const bool divisor = i > 0 && q.operators[i - 1] == "÷";
        // In 3-5 without brackets the term drawn was -5, so its sign is put back before it is
        // counted.
        const bool negated = plain && i > 0 && q.operators[i - 1] == "-";
        if (!dividend[i] && !divisor)
            drawn.numbers.push_back(negated ? -q.numbers[i] : q.numbers[i]);
    }
    return drawn;
}

// Pearson's chi-square statistic of counts against equal expected counts.
double chiSquare(const std::map<long long, int> &counts, int values)
{
    // Added up as a double, so that the division by `values` keeps its fraction.
    double total = 0;
    for (const auto &[value, count] : counts)
        total += count;
    const double expected = total / values;
    // A value missing from the map has count 0 and adds (0 - expected)² / expected, which is just
    // `expected`. If only one of two values comes up, 100 times, this gives 50 and the loop adds
    // another 50.
    double statistic = (values - double(counts.size())) * expected; // values never drawn
    for (const auto &[value, count] : counts)
        statistic += (count - expected) * (count - expected) / expected;
    return statistic;
}

// At the 0.1 % level: a fair generator exceeds them once in a thousand
// seeds, and the seeds here are fixed.  For 1, 17 and 18 degrees of freedom.
constexpr double criticalDf1 = 10.828;
// From -9 to 9 without 0 there are 18 values, one more than the degrees of freedom.
constexpr double criticalDf17 = 40.790;
// The same range with 0 has 19 values.
constexpr double criticalDf18 = 42.312;

struct Uniformity
{
    // A statistic stays 0 where the kind has nothing of that sort to count, such as divisors in
    // 加減. 0 lies below each of the limits, so the test passes over it.
    double numbers = 0, divisors = 0, additions = 0;
};

// The statistics of 20000 problems of each kind at difficulty 9.
template <typename Source> std::vector<Uniformity> uniformityOfEveryKind(bool withZero)
{
    std::vector<Uniformity> kinds;
    // Starts at kind 1, so entry 0 of the result belongs to kind 1. The test adds the 1 back when
    // it names the kind.
    for (int kind = 1; kind < drillKindCount; ++kind) {
        const DrillOptions options{DrillKind(kind), 0, SignRule::Both, withZero};
        ProblemState state;
        state.difficulty = 9;
        Source source(20270103);
        source.reseed();
        MemorySink sink;
        LineWriter writer;
        writer.start(sink);
        UniformSource &uniform = source;
        DrillBody::write(options, state, uniform, writer, 20000, false);
        writer.finish();
        std::map<long long, int> numbers, divisors, additions;
        const std::vector<std::string> lines = linesOf(sink.bytes.toStdString());
        // No header was written here, so the first question has index 1 and not 21.
        for (std::size_t at = 1; at < lines.size(); at += 8) {
            const Drawn drawn =
                drawnOf(*parse(lines[at]), DrillKind(kind) == DrillKind::AddSubPlain);
            for (long long number : drawn.numbers)
                ++numbers[number];
            for (long long divisor : drawn.divisors)
                ++divisors[divisor];
            // The comparison gives the key: 1 for a plus, 0 for a minus.
            for (const std::string &op : drawn.additions)
                ++additions[op == "+"];
        }
        EXPECT_EQ(lines.size(), 8u * 20000);
        Uniformity u;
        // The second argument is the number of values that could be drawn, not of those that were,
        // so one that never comes up counts against the generator.
        u.numbers = chiSquare(numbers, withZero ? 19 : 18);
        // 18 values with or without the option for 0, since a divisor is not 0 in either case.
        if (!divisors.empty())
            u.divisors = chiSquare(divisors, 18);
        // 減法's operator is always -, and 加減 without brackets writes the
        // terms' signs as its operators.
        if (!additions.empty() && DrillKind(kind) != DrillKind::AddSubPlain &&
            DrillKind(kind) != DrillKind::Subtraction)
            u.additions = chiSquare(additions, 2);
        kinds.push_back(u);
    }
    return kinds;
}

// The real source with every draw raised to a power a little above 1.
class BiasedSource : public UniformSource
{
public:
    explicit BiasedSource(std::uint64_t seed) : m_source(seed) {}
    void reseed() override { m_source.reseed(); }
    // Pushes draws slightly towards 0 and keeps them in the same range: 0.5 becomes about 0.483,
    // while 0 stays 0.
    double draw() override { return std::pow(m_source.draw(), 1.05); }

private:
    RandomSource m_source;
};

} // namespace

TEST(DrillKindsStatistics, EveryDrawnNumberAndOperatorIsUniform)
{
    for (bool withZero : {false, true}) {
        const std::vector<Uniformity> kinds = uniformityOfEveryKind<RandomSource>(withZero);
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind + 1) + (withZero ? ", with 0" : ""));
            EXPECT_LT(kinds[kind].numbers, withZero ? criticalDf18 : criticalDf17);
            // The limit does not depend on the option for 0, unlike the one for the other numbers.
            EXPECT_LT(kinds[kind].divisors, criticalDf17);
            EXPECT_LT(kinds[kind].additions, criticalDf1);
        }
    }
}

TEST(DrillKindsStatistics, TheCheckRejectsASlightlyBiasedSource)
{
    // Shows that 20000 problems are enough to notice a small bias, and so that passing the test
    // above means something. Only the numbers are checked, as not all kinds have divisors or drawn
    // operators.
    for (const Uniformity &kind : uniformityOfEveryKind<BiasedSource>(false))
        EXPECT_GT(kind.numbers, criticalDf17);
}

TEST(DrillKindsMaker, AClassSetOfAKindAndEachOfItsCodesMakeTheSameDrills)
{
    // The maker that every front end calls: each drill of a set of 四則
    // with 0 as a term carries its kind in its code, the code read back as
    // a sheet's is remade byte for byte, and its content is the file's.
    TempWorkDir workDir;
    ASSERT_TRUE(workDir.isValid());
    DrillOrder order;
    order.input = {u"set"_s, u"25"_s, u"9"_s};
    order.options.drill = {DrillKind::Mixed, 0, SignRule::Both, true};
    order.options.distinctPairs = true;
    order.seed = 11;
    order.versions = 3;
    const DrillMaker maker;
    const MakeResult result = maker.make(order);
    // The drills are compared one by one below, so a set that was not made completely ends the
    // test here.
    ASSERT_TRUE(result.whole());
    ASSERT_EQ(result.made.size(), 3);
    QSet<QByteArray> drills;
    for (const MadeDrill &made : result.made) {
        SCOPED_TRACE(made.fileName.toStdString());
        const QByteArray bytes = TempWorkDir::read(made.fileName);
        // Collects the files' contents. The size of 3 at the end shows that no two versions of the
        // set came out alike.
        drills.insert(bytes);
        EXPECT_EQ(made.code.kind, std::uint8_t(DrillKind::Mixed));
        // The code goes through its text form and back, so what is remade below rests only on what
        // that text carries.
        const auto read = DrillMaker::readCode(DrillMaker::codeText(made.code));
        ASSERT_TRUE(std::holds_alternative<RemakeCode>(read));
        // Remade under another name, which leaves the set's own file in place to be read again
        // below.
        const MakeResult again =
            maker.make(DrillOrder::fromCode(std::get<RemakeCode>(read), u"again"_s));
        ASSERT_TRUE(again.whole());
        EXPECT_EQ(TempWorkDir::read(u"again.tkm"_s), bytes);

        const auto content = DrillFileReader::readFile(made.fileName);
        ASSERT_TRUE(std::holds_alternative<DrillContent>(content));
        EXPECT_EQ(std::get<DrillContent>(content).kind, DrillKind::Mixed);
        // What the maker reports in memory has to agree with what the reader finds in the file,
        // problem by problem.
        EXPECT_EQ(std::get<DrillContent>(content).problems, made.content.problems);
        EXPECT_EQ(made.content.kind, DrillKind::Mixed);
        // Made again from its code alone, as a front end that holds no set whole does.
        const DrillContent remade = maker.contentOf(made);
        EXPECT_EQ(remade.kind, DrillKind::Mixed);
        EXPECT_EQ(remade.title, made.content.title);
        EXPECT_EQ(remade.problems, made.content.problems);
        // The fingerprint is worked out anew from the content read from the file, so it ties the
        // maker's value to what was really written.
        EXPECT_EQ(made.fingerprint, ContentFingerprint::of(std::get<DrillContent>(content)));
    }
    EXPECT_EQ(drills.size(), 3);
}

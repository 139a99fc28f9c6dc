// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kindprocedures.h"

#include "drilltexts.h"
#include "integertext.h"
#include "linewriter.h"
#include "messageblocks.h"
#include "randomsource.h"
#include "uniformsource.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

namespace {

bool multiplicative(char operation)
{
    return operation == '*' || operation == '/';
}

// The operators as the question line writes them.
char *operatorText(char *out, char operation)
{
    if (!multiplicative(operation)) {
        *out = operation;
        return out + 1;
    }
    out[0] = '\x81';
    out[1] = operation == '*' ? '\x7e' : '\x80'; // × and ÷
    return out + 2;
}

// The text of a number, "+5" where `plus` is '+', " 5" where it is ' ', and
// "5" where it is 0; "-5" for -5.  Numbers of up to seven digits, all but
// the largest dividends, are made as an IntegerText and copied as one word,
// which `out` has room for.
char *numberText(char *out, std::int64_t number, char plus)
{
    if (number >= -IntegerText::largest && number <= IntegerText::largest) {
        IntegerText text =
            plus == 0 ? IntegerText::plain(int(number)) : IntegerText::leadingSpace(int(number));
        if (number >= 0 && plus != 0)
            text = text.withFirst(plus);
        std::memcpy(out, text.data(), IntegerText::capacity);
        return out + text.size();
    }
    if (number >= 0 && plus != 0)
        *out++ = plus;
    return std::to_chars(out, out + 20, number).ptr;
}

// (+5), (-2); a 0 without brackets, as it is written beside signed numbers.
char *bracketed(char *out, std::int64_t number)
{
    if (number == 0) {
        *out = '0';
        return out + 1;
    }
    *out = '(';
    out = numberText(out + 1, number, '+');
    *out = ')';
    return out + 1;
}

// -3+5-2: the first term's sign only when it is negative, the others' signs
// as the operators between them.
char *plainTerm(char *out, std::int64_t number, bool first)
{
    return numberText(out, number, first ? 0 : '+');
}

// The signs of the numbers and the operators are drawn, so that a branch on
// them would go the wrong way every other time: these two are worked out
// with bits instead.

// -number when `negative`, else number.
std::int64_t negated(std::int64_t number, bool negative)
{
    const std::int64_t mask = -std::int64_t(negative);
    return (number ^ mask) - mask;
}

// 0, 1, 2, 3 … as +1, -1, +2, -2 …
std::int64_t withSign(int drawn)
{
    return negated(drawn / 2 + 1, (drawn & 1) != 0);
}

} // namespace

template <typename Source>
KindProcedures<Source>::KindProcedures(const DrillOptions &options, std::int16_t difficulty,
                                       Source &source, LineWriter &writer)
    : m_options(options), m_bound(difficulty), m_source(source), m_writer(writer)
{
    assert(!checkDrillOptions(options, difficulty) && !options.isDefault());
}

// 0 to choices - 1, each equally likely; one draw.
template <typename Source> inline int KindProcedures<Source>::pick(int choices)
{
    return int(m_source.draw() * choices);
}

// ±1 to ±bound, and 0 with the option: one draw.
template <typename Source> inline std::int64_t KindProcedures<Source>::signedNumber()
{
    if (!m_options.withZero)
        return nonZeroNumber();
    const int drawn = pick(2 * m_bound + 1);
    return drawn == 2 * m_bound ? 0 : withSign(drawn);
}

template <typename Source> inline std::int64_t KindProcedures<Source>::nonZeroNumber()
{
    return withSign(pick(2 * m_bound));
}

// 1 to bound, and 0 with the option.
template <typename Source> inline std::int64_t KindProcedures<Source>::magnitude()
{
    return m_options.withZero ? pick(m_bound + 1) : pick(m_bound) + 1;
}

template <typename Source> inline char KindProcedures<Source>::plusOrMinus()
{
    return "+-"[pick(2)];
}

// A drawn number, within 16 bits, into the problem's key.
template <typename Source> inline void KindProcedures<Source>::remember(std::int64_t drawn)
{
    m_problem.drawnKey = m_problem.drawnKey << 16 | std::uint16_t(drawn);
    ++m_drawn;
}

template <typename Source> void KindProcedures<Source>::draw()
{
    m_problem.drawnKey = 0;
    m_problem.shape = 0;
    m_drawn = 0;
    switch (m_options.kind) {
    case DrillKind::Addition:
        drawTwoTerms('+');
        break;
    case DrillKind::Subtraction:
        drawTwoTerms('-');
        break;
    case DrillKind::AddSubBracketed:
        drawAddSub(true);
        break;
    case DrillKind::AddSubPlain:
        drawAddSub(false);
        break;
    case DrillKind::Multiplication:
        drawMultiplication();
        break;
    case DrillKind::Division:
        drawDivision();
        break;
    case DrillKind::MulDiv:
        drawMulDiv();
        break;
    case DrillKind::Mixed:
        drawMixed();
        break;
    }
    m_problem.praiseRow = pick(DrillTexts::praiseRowCount) + 1;

    // Left to right, the × and ÷ first: each multiplicative operator folds
    // into the term before it, and the terms are then added up.
    const KindProblem &p = m_problem;
    std::int64_t total = 0;
    std::int64_t term = p.numbers[0];
    for (int i = 1; i < p.count; ++i) {
        const char operation = p.operators[std::size_t(i - 1)];
        const std::int64_t number = p.numbers[std::size_t(i)];
        if (multiplicative(operation)) {
            // exact: every dividend is a multiple of its divisor
            term = operation == '*' ? term * number : term / number;
        } else {
            total += term;
            term = negated(number, operation == '-');
        }
    }
    m_problem.answer = total + term;
}

// 加法 with options and 減法: two terms under the sign rule.
template <typename Source> void KindProcedures<Source>::drawTwoTerms(char operation)
{
    const std::int64_t first = signedNumber();
    std::int64_t second = 0;
    if (m_options.signs == SignRule::Both || first == 0) {
        second = signedNumber();
    } else {
        const bool same = m_options.signs == SignRule::SameOnly;
        second = (first > 0) == same ? magnitude() : -magnitude();
    }
    remember(first);
    remember(second);
    m_problem.numbers[0] = first;
    m_problem.numbers[1] = second;
    m_problem.operators[0] = operation;
    m_problem.count = 2;
}

template <typename Source> void KindProcedures<Source>::drawAddSub(bool bracketed)
{
    const int terms = m_options.termCount();
    m_problem.count = terms;
    for (int i = 0; i < terms; ++i) {
        const std::int64_t term = signedNumber();
        remember(term);
        m_problem.numbers[std::size_t(i)] = term;
    }
    // Without brackets a term's sign is the operator before it: -3+5-2 is
    // (-3)+(+5)+(-2).
    for (int i = 1; i < terms; ++i) {
        const char operation = bracketed ? plusOrMinus() : '+';
        m_problem.operators[std::size_t(i - 1)] = operation;
        m_problem.shape = std::uint8_t(m_problem.shape << 1 | (operation == '-'));
    }
}

template <typename Source> void KindProcedures<Source>::drawMultiplication()
{
    const int factors = m_options.termCount();
    m_problem.count = factors;
    for (int i = 0; i < factors; ++i) {
        const std::int64_t factor = signedNumber();
        remember(factor);
        m_problem.numbers[std::size_t(i)] = factor;
        if (i > 0)
            m_problem.operators[std::size_t(i - 1)] = '*';
    }
}

// The divisor and the quotient are drawn; the dividend is their product.
template <typename Source> void KindProcedures<Source>::drawDivision()
{
    const std::int64_t divisor = nonZeroNumber();
    const std::int64_t quotient = signedNumber();
    remember(divisor);
    remember(quotient);
    m_problem.numbers[0] = divisor * quotient;
    m_problem.numbers[1] = divisor;
    m_problem.operators[0] = '/';
    m_problem.count = 2;
}

// a÷b×c, or a×b÷c with a the divisor's multiple: every division exact.
template <typename Source> void KindProcedures<Source>::drawMulDiv()
{
    const bool divideFirst = pick(2) == 0;
    const std::int64_t divisor = nonZeroNumber();
    const std::int64_t quotient = signedNumber();
    const std::int64_t other = signedNumber();
    remember(divisor);
    remember(quotient);
    remember(other);
    m_problem.shape = divideFirst ? 1 : 2;
    m_problem.count = 3;
    m_problem.numbers[0] = divisor * quotient;
    if (divideFirst) {
        m_problem.numbers[1] = divisor;
        m_problem.numbers[2] = other;
        m_problem.operators = {'/', '*'};
    } else {
        m_problem.numbers[1] = other;
        m_problem.numbers[2] = divisor;
        m_problem.operators = {'*', '/'};
    }
}

// One × or ÷ and one + or −, either first: a×b±c, a÷b±c, a±b×c, a±b÷c.
template <typename Source> void KindProcedures<Source>::drawMixed()
{
    const int form = pick(4);
    const char additive = plusOrMinus();
    const bool divides = (form & 1) != 0;
    const bool multiplicativeFirst = form < 2;
    const std::int64_t a = divides ? nonZeroNumber() : signedNumber(); // the divisor if any
    const std::int64_t b = signedNumber();                             // the quotient if any
    const std::int64_t c = signedNumber();                             // the term added or taken
    remember(a);
    remember(b);
    remember(c);
    m_problem.shape = std::uint8_t(form << 1 | (additive == '-'));
    m_problem.count = 3;
    const char multiplying = divides ? '/' : '*';
    // a × b, or (a · b) ÷ a
    const std::int64_t left = divides ? a * b : a;
    const std::int64_t right = divides ? a : b;
    if (multiplicativeFirst) {
        m_problem.numbers = {left, right, c, 0};
        m_problem.operators = {multiplying, additive};
    } else {
        m_problem.numbers = {c, left, right, 0};
        m_problem.operators = {additive, multiplying};
    }
}

template <typename Source> void KindProcedures<Source>::write()
{
    const KindProblem &p = m_problem;
    char answer[32];
    const char *answerEnd = numberText(answer, p.answer, 0);
    m_writer.writeLine(std::string_view(answer, std::size_t(answerEnd - answer)));

    char *const begin = m_question.data();
    char *out = begin;
    const bool plain = m_options.kind == DrillKind::AddSubPlain;
    for (int i = 0; i < p.count; ++i) {
        const std::int64_t number = p.numbers[std::size_t(i)];
        if (plain) {
            out = plainTerm(out, number, i == 0);
            continue;
        }
        if (i > 0)
            out = operatorText(out, p.operators[std::size_t(i - 1)]);
        out = bracketed(out, number);
    }
    out = std::copy_n(" = ", 3, out);
    m_questionSize = std::size_t(out - begin);
    m_writer.writeLine(question());
    m_writer.writeLine(messageBlock(p.praiseRow));
    m_writer.writeLine("/");
}

template class KindProcedures<RandomSource>;
template class KindProcedures<UniformSource>;

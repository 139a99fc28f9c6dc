// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kindquestion.h"

namespace {

// The largest magnitude that a term, a factor, a divisor or a quotient has.
constexpr std::int64_t largestDrawn = 32767;

// Digits as they are written: no sign, no leading zero but in "0", and no
// more than a dividend (32767 × 32767) has.
std::optional<std::int64_t> digitsAt(std::string_view text, std::size_t &at)
{
    const std::size_t begin = at;
    std::int64_t value = 0;
    // Stopping after ten digits keeps the value far inside 64 bits. An eleventh digit is left
    // unread, and the test below turns the text away because of it.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - begin < 10)
        value = value * 10 + (text[at++] - '0');
    // Nothing read, a leading zero as in "05", or a digit still waiting after the tenth. `at` may
    // already have moved by then, so a caller has to give up on the text.
    if (at == begin || (text[begin] == '0' && at - begin > 1) ||
        (at < text.size() && text[at] >= '0' && text[at] <= '9'))
        return std::nullopt;
    return value;
}

bool multiplicative(char operation)
{
    return operation == '*' || operation == '/';
}

// The numbers and operators of a line in the form with brackets: (+5),
// (-5) or 0, between them +, -, × or ÷.
bool readBracketed(std::string_view text, KindQuestion &question)
{
    std::size_t at = 0;
    while (true) {
        if (question.count == 4)
            return false;
        std::int64_t number = 0;
        if (at < text.size() && text[at] == '(') {
            if (at + 1 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-'))
                return false;
            const bool negative = text[at + 1] == '-';
            at += 2;
            const auto digits = digitsAt(text, at);
            // A zero in brackets is refused because zero is written bare, which leaves each value
            // one spelling.
            if (!digits || *digits == 0 || at >= text.size() || text[at] != ')')
                return false;
            ++at;
            number = negative ? -*digits : *digits;
        } else if (text.substr(at, 1) != "0") {
            // At the end of the text substr gives an empty view, so a line that stops after an
            // operator, such as "(+5)+", fails here too.
            return false;
        } else {
            ++at;
        }
        question.numbers[std::size_t(question.count++)] = number;
        if (at == text.size())
            return true;
        // Something follows the fourth number. Going on would write a fourth operator, and the
        // array holds three.
        if (question.count == 4)
            return false;
        // `count` already includes the number just read, so operator i stands between numbers i
        // and i + 1.
        char &operation = question.operators[std::size_t(question.count - 1)];
        if (text[at] == '+' || text[at] == '-') {
            operation = text[at++];
        } else if (text.substr(at, 2) == "\x81\x7e") {
            operation = '*';
            at += 2;
        } else if (text.substr(at, 2) == "\x81\x80") {
            operation = '/';
            at += 2;
        } else {
            return false;
        }
    }
}

// -3+5-2: the first term's minus only when it is negative, each other's
// sign as the operator before it.
bool readPlain(std::string_view text, KindQuestion &question)
{
    std::size_t at = 0;
    while (true) {
        if (question.count == 4)
            return false;
        bool negative = false;
        // A plus is taken only from the second term on. "+5-2" therefore fails, as digitsAt finds
        // no digit at the sign.
        if (at < text.size() && (text[at] == '-' || (text[at] == '+' && question.count > 0))) {
            negative = text[at] == '-';
            ++at;
        } else if (question.count > 0) {
            return false;
        }
        const auto digits = digitsAt(text, at);
        // "5+0" is read but "5-0" is not: a zero term takes the plus.
        if (!digits || (negative && *digits == 0))
            return false;
        question.numbers[std::size_t(question.count++)] = negative ? -*digits : *digits;
        // The sign went into the number, so the operator is a plain sum: -3+5-2 becomes -3, 5, -2
        // with '+' twice. Storing '-' here would subtract the 2 twice over.
        if (question.count > 1)
            question.operators[std::size_t(question.count - 2)] = '+';
        if (at == text.size())
            return true;
    }
}

std::int64_t magnitude(std::int64_t value)
{
    return value < 0 ? -value : value;
}

bool drawn(std::int64_t value)
{
    // The bound is the same on both sides of zero, so -32768 is out although 16 bits could hold
    // it.
    return magnitude(value) <= largestDrawn;
}

// A dividend that a divisor and a quotient of their own bounds make.
bool exactDivision(std::int64_t dividend, std::int64_t divisor)
{
    // The zero test has to come before the remainder. 1073676289 ÷ 32767 passes with the quotient
    // 32767, while 1073676289 ÷ 1 fails because its quotient is too large.
    return divisor != 0 && drawn(divisor) && dividend % divisor == 0 && drawn(dividend / divisor);
}

// What the kind writes: its operators, its number of terms and its bounds.
bool fitsTheKind(DrillKind kind, const KindQuestion &q)
{
    const auto ops = [&](int i) { return q.operators[std::size_t(i)]; };
    const auto n = [&](int i) { return q.numbers[std::size_t(i)]; };
    // Not for kinds with a division, whose dividend may be far above the bound of a drawn number.
    const auto allDrawn = [&] {
        for (int i = 0; i < q.count; ++i)
            if (!drawn(n(i)))
                return false;
        return true;
    };
    switch (kind) {
    case DrillKind::Addition:
        return q.count == 2 && ops(0) == '+' && allDrawn();
    case DrillKind::Subtraction:
        return q.count == 2 && ops(0) == '-' && allDrawn();
    case DrillKind::AddSubBracketed:
    case DrillKind::AddSubPlain:
        for (int i = 0; i + 1 < q.count; ++i)
            if (multiplicative(ops(i)))
                return false;
        return (q.count == 3 || q.count == 4) && allDrawn();
    case DrillKind::Multiplication:
        for (int i = 0; i + 1 < q.count; ++i)
            if (ops(i) != '*')
                return false;
        return (q.count == 2 || q.count == 3) && allDrawn();
    case DrillKind::Division:
        return q.count == 2 && ops(0) == '/' && exactDivision(n(0), n(1));
    case DrillKind::MulDiv:
        if (q.count != 3)
            return false;
        if (ops(0) == '/' && ops(1) == '*')
            return exactDivision(n(0), n(1)) && drawn(n(2));
        // The divisor has to divide the first number, not merely the product: 6 × 5 ÷ 3 fits, 5 ×
        // 6 ÷ 3 does not.
        return ops(0) == '*' && ops(1) == '/' && exactDivision(n(0), n(2)) && drawn(n(1));
    case DrillKind::Mixed: {
        // Exactly one of the two operators must be × or ÷.
        if (q.count != 3 || multiplicative(ops(0)) == multiplicative(ops(1)))
            return false;
        const int pair = multiplicative(ops(0)) ? 0 : 1; // where the × or ÷ pair begins
        const bool pairFits = ops(pair) == '*' ? drawn(n(pair)) && drawn(n(pair + 1))
                                               : exactDivision(n(pair), n(pair + 1));
        return pairFits && drawn(n(pair == 0 ? 2 : 0));
    }
    }
    return false;
}

} // namespace

std::optional<KindQuestion> KindQuestion::read(DrillKind kind, std::string_view line)
{
    constexpr std::string_view end = " = ";
    // Also refuses a line that is nothing but the ending, so the readers get at least one
    // character.
    if (line.size() <= end.size() || line.substr(line.size() - end.size()) != end)
        return std::nullopt;
    const std::string_view text = line.substr(0, line.size() - end.size());
    KindQuestion question;
    const bool read =
        kind == DrillKind::AddSubPlain ? readPlain(text, question) : readBracketed(text, question);
    if (!read || question.count < 2 || !fitsTheKind(kind, question))
        return std::nullopt;

    // `total` holds the finished terms and `term` the product still growing, which gives × and ÷
    // their precedence. For 7 - 3 × 2, the minus moves 7 into `total` and makes `term` -3, the ×
    // makes it -6, and the answer is 1.
    std::int64_t total = 0;
    std::int64_t term = question.numbers[0];
    for (int i = 1; i < question.count; ++i) {
        const char operation = question.operators[std::size_t(i - 1)];
        const std::int64_t number = question.numbers[std::size_t(i)];
        if (operation == '*') {
            term *= number;
        } else if (operation == '/') {
            term /= number; // exact: checked above
        } else {
            total += term;
            term = operation == '-' ? -number : number;
        }
    }
    question.answer = total + term;
    return question;
}

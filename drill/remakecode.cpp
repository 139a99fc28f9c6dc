// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remakecode.h"

#include <array>
#include <vector>

namespace {

constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int base = 32;
constexpr int modulus = 37; // prime, above every value and every place
constexpr int headSymbols = 10;
constexpr int checkSymbols = 2;
constexpr int largestSeedSymbols = 14; // 70 bits, of which a seed uses 64
constexpr int shortest = headSymbols + 2 + checkSymbols;
constexpr int longest = headSymbols + largestSeedSymbols + checkSymbols;
constexpr std::uint64_t form = 2;

// The earlier form: eight symbols of head, whose top three bits held 1, a
// seed of one to thirteen symbols and a Luhn check symbol mod 32.
constexpr int oldHeadSymbols = 8;
constexpr int oldLongest = oldHeadSymbols + 13 + 1;

// A character as a symbol's value: -1 for a separator, -2 for none.
int valueOf(char32_t c)
{
    // The full-width forms of ASCII, as an input method types them.
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    switch (c) {
    case U'-':
    case U' ':
    case 0x3000: // the ideographic space
    case 0x30FC: // the long vowel mark, which an input method gives for "-"
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: // the minus sign
        return -1;
    default:
        break;
    }
    if (c >= U'a' && c <= U'z')
        c -= U'a' - U'A';
    if (c == U'O')
        return 0;
    if (c == U'I' || c == U'L')
        return 1;
    for (int value = 0; value < base; ++value)
        if (c == char32_t(symbols[value]))
            return value;
    return -2;
}

int weightedSum(const std::vector<int> &values)
{
    int sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sum = (sum + int(i + 1) * values[i]) % modulus;
    return sum;
}

// The earlier form's check: Luhn mod 32 over all but the last symbol.
bool isOldForm(const std::vector<int> &values)
{
    if (values.size() < oldHeadSymbols + 2 || values.size() > oldLongest || values[0] < 4 ||
        values[0] > 7)
        return false;
    int sum = 0;
    int factor = 2;
    for (std::size_t i = values.size() - 1; i-- > 0;) {
        const int addend = factor * values[i];
        sum += addend / base + addend % base;
        factor = 3 - factor;
    }
    return (base - sum % base) % base == values.back();
}

std::string decimal(int value)
{
    return std::to_string(value);
}

} // namespace

std::string RemakeCode::text() const
{
    const std::uint64_t head = form << 47 | std::uint64_t(distinctPairs) << 46 |
                               std::uint64_t(kind & 63) << 40 | std::uint64_t(kindOptions) << 32 |
                               std::uint64_t(std::uint16_t(count)) << 16 |
                               std::uint64_t(std::uint16_t(difficulty));
    std::vector<int> values;
    for (int i = headSymbols - 1; i >= 0; --i)
        values.push_back(int(head >> (5 * i) & 31));
    int seedSymbols = 2;
    while (seedSymbols < largestSeedSymbols && (seed >> (5 * seedSymbols)) != 0)
        seedSymbols += 2;
    for (int i = seedSymbols - 1; i >= 0; --i)
        values.push_back(5 * i < 64 ? int(seed >> (5 * i) & 31) : 0);

    // The two check symbols c1, c2 at places n - 1 and n: the first c1 for
    // which (n - 1) c1 + n c2 = -sum (mod 37) has a c2 below 32.  Of the 32
    // values of c1, at most five miss.
    const int n = int(values.size()) + checkSymbols;
    int inverse = 1;
    while (inverse * n % modulus != 1)
        ++inverse;
    const int sum = weightedSum(values);
    for (int c1 = 0; c1 < base; ++c1) {
        const int rest = ((-sum - (n - 1) * c1) % modulus + 2 * modulus) % modulus;
        const int c2 = rest * inverse % modulus;
        if (c2 < base) {
            values.push_back(c1);
            values.push_back(c2);
            break;
        }
    }

    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += '-';
        text += symbols[values[i]];
    }
    return text;
}

std::variant<RemakeCode, RemakeCode::Refused> RemakeCode::read(std::u16string_view typed)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char32_t c = typed[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 &&
            typed[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (typed[i + 1] - 0xDC00);
            ++i;
        }
        const int value = valueOf(c);
        if (value == -2)
            return Refused{Refusal::NotASymbol, c, int(values.size())};
        if (value >= 0)
            values.push_back(value);
    }
    const int count = int(values.size());
    if (count == 0)
        return Refused{Refusal::Empty};
    if (isOldForm(values))
        return Refused{Refusal::OldForm, 0, count};
    if (count % 2 != 0)
        return Refused{Refusal::SymbolMissingOrExtra, 0, count};
    if (count < shortest)
        return Refused{Refusal::TooShort, 0, count};
    if (count > longest)
        return Refused{Refusal::TooLong, 0, count};
    if (weightedSum(values) != 0)
        return Refused{Refusal::Mistyped, 0, count};

    std::uint64_t head = 0;
    for (int i = 0; i < headSymbols; ++i)
        head = head << 5 | std::uint64_t(values[i]);
    std::uint64_t seed = 0;
    for (int i = headSymbols; i < count - checkSymbols; ++i) {
        if (seed >> 59 != 0)
            return Refused{Refusal::Mistyped, 0, count}; // more than 64 bits: no code of ours
        seed = seed << 5 | std::uint64_t(values[i]);
    }
    RemakeCode code;
    code.distinctPairs = (head >> 46 & 1) != 0;
    code.kind = std::uint8_t(head >> 40 & 63);
    code.kindOptions = std::uint8_t(head >> 32 & 255);
    code.count = std::int16_t(std::uint16_t(head >> 16));
    code.difficulty = std::int16_t(std::uint16_t(head));
    code.seed = seed;
    // A form or a kind of a later version: this one cannot make its drill.
    if (head >> 47 != form || code.kind != 0 || code.kindOptions != 0)
        return Refused{Refusal::UnknownForm, 0, count};
    return code;
}

std::optional<RemakeCode> RemakeCode::fromText(std::u16string_view typed)
{
    auto read = RemakeCode::read(typed);
    if (auto *code = std::get_if<RemakeCode>(&read))
        return *code;
    return std::nullopt;
}

std::string RemakeCode::Refused::reason() const
{
    switch (refusal) {
    case Refusal::Empty:
        return "再作成コードが入っていません。";
    case Refusal::NotASymbol: {
        // The character as UTF-8.
        std::string shown;
        const char32_t c = character;
        if (c < 0x80) {
            shown += char(c);
        } else if (c < 0x800) {
            shown += char(0xC0 | c >> 6);
            shown += char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            shown += char(0xE0 | c >> 12);
            shown += char(0x80 | (c >> 6 & 63));
            shown += char(0x80 | (c & 63));
        } else {
            shown += char(0xF0 | c >> 18);
            shown += char(0x80 | (c >> 12 & 63));
            shown += char(0x80 | (c >> 6 & 63));
            shown += char(0x80 | (c & 63));
        }
        return "「" + shown + "」は再作成コードに使われない文字です。";
    }
    case Refusal::SymbolMissingOrExtra:
        return "再作成コードの文字が 1 つ足りないか、1 つ多いようです（" + decimal(symbols) +
               " 文字あります）。";
    case Refusal::TooShort:
        return "再作成コードが短すぎます（" + decimal(symbols) + " 文字あります）。";
    case Refusal::TooLong:
        return "再作成コードが長すぎます（" + decimal(symbols) + " 文字あります）。";
    case Refusal::Mistyped:
        return "再作成コードに打ち間違いがあります（違う文字か、入れ替わった文字があります）。";
    case Refusal::OldForm:
        return "以前の形式の再作成コードです。この版では、このコードからは作り直せません。";
    case Refusal::UnknownForm:
        return "新しい版の tkmMaker の再作成コードです。この版では作り直せません。";
    }
    return {};
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillkind.h"

namespace {

// The number of terms a kind has when none is chosen, and what may be chosen.
struct TermRange
{
    int usual, least, most;
};

TermRange termRange(DrillKind kind)
{
    switch (kind) {
    case DrillKind::AddSubBracketed:
    case DrillKind::AddSubPlain:
        return {3, 3, 4};
    case DrillKind::Multiplication:
        return {2, 2, 3};
    case DrillKind::MulDiv:
    case DrillKind::Mixed:
        return {3, 3, 3};
    case DrillKind::Addition:
    case DrillKind::Subtraction:
    case DrillKind::Division:
        break;
    }
    return {2, 2, 2};
}

} // namespace

bool DrillOptions::isDefault() const
{
    return kind == DrillKind::Addition && termCount() == 2 && signs == SignRule::Both && !withZero;
}

int DrillOptions::termCount() const
{
    return terms == 0 ? termRange(kind).usual : terms;
}

// Bits 0-2: the number of terms (0 for the kind's own, however it was
// given, so that one drill has one code); 3-4: the sign rule; 5: 0 as a
// term.  Bits 6 and 7 are for options to come.
std::uint8_t DrillOptions::packed() const
{
    const int chosenTerms = terms == termRange(kind).usual ? 0 : terms;
    return std::uint8_t(chosenTerms | int(signs) << 3 | int(withZero) << 5);
}

std::optional<DrillOptions> DrillOptions::fromPacked(int kind, std::uint8_t options)
{
    if (kind < 0 || kind >= drillKindCount || (options >> 3 & 3) > 2 || options >> 6 != 0)
        return std::nullopt;
    DrillOptions drill;
    drill.kind = DrillKind(kind);
    drill.terms = options & 7;
    drill.signs = SignRule(options >> 3 & 3);
    drill.withZero = (options >> 5 & 1) != 0;
    if (checkDrillOptions(drill, 1))
        return std::nullopt;
    return drill;
}

std::optional<DrillOptionsProblem> checkDrillOptions(const DrillOptions &options,
                                                     std::int16_t difficulty)
{
    if (options.isDefault())
        return std::nullopt;
    const TermRange range = termRange(options.kind);
    if (options.terms != 0 && options.terms != range.usual && range.least == range.most)
        return DrillOptionsProblem::TermsNotForKind;
    if (options.terms != 0 && (options.terms < range.least || options.terms > range.most))
        return DrillOptionsProblem::TermsOutOfRange;
    if (options.signs != SignRule::Both && options.kind != DrillKind::Addition &&
        options.kind != DrillKind::Subtraction)
        return DrillOptionsProblem::SignsNotForKind;
    if (difficulty < 1)
        return DrillOptionsProblem::DifficultyBelowOne;
    return std::nullopt;
}

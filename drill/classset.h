// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <variant>

// A class set: several drills of the same count and difficulty, each with
// draws of its own, so that neighbours in a class get different problems.
// The drills are NAME-01.tkm … NAME-40.tkm, numbered from 1 with as many
// digits as the number of drills has; each one's seed comes from the set's
// seed, so that the same set's seed makes the whole set again, and each
// drill can also be made again alone from its own seed.
namespace ClassSet {

constexpr int smallest = 1;
constexpr int largest = 999;

// The number of drills as typed, read as the window's number boxes read
// theirs (full-width digits too, rounded half to even); otherwise why not,
// and what to type instead.
std::variant<int, QStringList> versionsFrom(const QString &typed);

// "drill-07" for version 7 of 40, to which the run adds ".tkm".
QString memberName(const QString &name, int version, int versions);

// The seed of version `version` (from 1) of the set made from setSeed:
// SplitMix64's sequence from it, whose outputs are all different.
quint64 memberSeed(quint64 setSeed, int version);

} // namespace ClassSet

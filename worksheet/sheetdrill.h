// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drillcontent.h"
#include "remakecode.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One drill of a worksheet, with what its pages say to tie them to it: the
// 再作成コード when the drill's seed is known (it was just made), and its
// place in a class set.  Every page also carries the 照合番号 of the content.
struct SheetDrill
{
    DrillContent content{};
    std::optional<RemakeCode> code{}; // none for a drill that was read from a file
    int version = 0;                  // from 1 within a class set of `versions`; 0 alone
    int versions = 0;
    // The 照合番号 of the content where its maker knows it already; empty:
    // the worksheet works it out.
    QString fingerprint{};
};

// The drills of a worksheet, handed over one at a time: a class set is
// measured and painted drill by drill, each made again (or read again) when
// it is needed, so that no more than one drill's problems are held at once.
struct SheetDrills
{
    int count = 0;
    std::function<SheetDrill(int index)> at; // index from 0 below count

    // Drills held whole, for one drill or a few.
    static SheetDrills of(QList<SheetDrill> drills)
    {
        const int count = int(drills.size());
        return {count, [drills = std::move(drills)](int index) { return drills[index]; }};
    }
};

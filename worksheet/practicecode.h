// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <vector>

// The QR code printed on a sheet for a pupil's tablet to open the drill's
// practice page with: the practice page's address, "#code=" and the drill's
// 再作成コード.  Encoded by libqrencode.
struct PracticeCode
{
    int size = 0;           // modules on a side
    std::vector<bool> dark; // size × size, row by row from the top

    // The address that the code of a drill holds.
    static QString address(const QString &practiceUrl, const QString &code)
    {
        return practiceUrl + QStringLiteral("#code=") + code;
    }
    // The QR code of `text`; none when it does not fit in one.
    static std::optional<PracticeCode> of(const QString &text);
};

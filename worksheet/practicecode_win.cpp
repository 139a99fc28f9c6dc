// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "practicecode.h"

// libqrencode is not among the cross build's libraries.
bool PracticeCode::available()
{
    return false;
}

std::optional<PracticeCode> PracticeCode::of(const QString &)
{
    return std::nullopt;
}

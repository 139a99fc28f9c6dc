// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

struct DrillContent;

// The 照合番号 of a drill: eight symbols (as "K3F9-2QXA") taken from a
// SHA-256 of its problems, their terms (the questions, for the kinds other
// than 加法) and their praise rows in order, so that a sheet and a key
// printed from the same drill carry the same number and a drill made again
// under the same name carries another.  It is of the
// content alone: the same problems read from a file or just made give the
// same number, whatever the file is called.
namespace ContentFingerprint {

QString of(const DrillContent &drill);

} // namespace ContentFingerprint

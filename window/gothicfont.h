// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QFont;

// The window's Japanese Gothic face at a point size: ＭＳ ゴシック where it
// is installed, otherwise the first Gothic face with Japanese glyphs of a
// short list of the common ones.
QFont gothicFont(double pointSize);

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QFont;

// The window's Japanese Gothic face.  The layout was made for ＭＳ ゴシック,
// so the faces drawn to its metrics come first (ＭＳ ゴシック itself on
// Windows, IPAGothic and the faces derived from it, VL Gothic); then the
// common Gothic faces of other metrics (Noto Sans CJK JP, Yu Gothic, Meiryo),
// whose texts LabelFit may have to set smaller; then any face with Japanese
// glyphs, Japanese cuts and sans-serif ones first.
class GothicFont
{
public:
    // The installed family to draw with, asked of the font database each time
    // (fonts come and go while a program runs); empty when no face with
    // Japanese glyphs is installed.
    static QString family();

    // `family` at a point size, in the normal weight.  The preferred families
    // follow it, for the glyphs it lacks.
    static QFont font(const QString &family, double pointSize);
};

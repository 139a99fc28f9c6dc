// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheethint.h"

#include "kindtexts.h"

using namespace Qt::StringLiterals;

namespace {

// The header's lines of a worked example: its heading, then its lines up to
// the line of spaces that closes it.
constexpr int firstHeading = 4;
constexpr int secondHeading = 8;

QString headerText(DrillKind kind, int line)
{
    const std::u16string_view text = KindTexts::headerText(kind, line);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString withoutFrame(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin].isSpace())
        ++begin;
    return text.sliced(begin).trimmed();
}

// The full-width digits, signs and brackets of the header as the sheet's
// questions write them: "（＋５）＋（－２）" is "(+5)+(-2)".  × and ÷ stay.
QString inSheetNotation(QString text)
{
    for (QChar &c : text)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
    return text;
}

// "同じ符号の数の足し算　(+5)+(+2)=(+7)": the example whose heading is on
// header line `heading`.
QString example(DrillKind kind, int heading)
{
    QString title = headerText(kind, heading);
    title = withoutFrame(title.sliced(title.indexOf(u'＞') + 1));
    QString first = withoutFrame(headerText(kind, heading + 1));
    QString last;
    for (int line = heading + 2; line < heading + 4; ++line) {
        const QString text = withoutFrame(headerText(kind, line));
        if (!text.startsWith(u'＝'))
            break;
        last = text;
    }
    if (!last.isEmpty())
        first += last.sliced(last.lastIndexOf(u'＝'));
    return title + u'　' + inSheetNotation(first);
}

} // namespace

QString SheetHint::of(DrillKind kind)
{
    return u"ヒント　"_s + example(kind, firstHeading) + u"　　"_s + example(kind, secondHeading);
}

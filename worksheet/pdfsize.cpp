// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdfsize.h"

#include "sheetgeometry.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
// Bytes, measured on PDFs of drills of the widest problems (terms of five
// digits, random) on every paper and count a page, and rounded up: the
// longest questions and answers of any kind, as the estimate knows none.
// The tests hold each sheet's PDF under its estimate and near it.
constexpr qint64 fixedBytes       = 30'000; // the embedded face, the catalogue, the head of the file
constexpr qint64 pageBytes        = 1'900;   // a page's head and foot, its objects, its line in the tree
constexpr qint64 blankPageBytes   = 300;
constexpr qint64 sheetProblem     = 48;      // a problem's number, question and box
constexpr qint64 keyProblem       = 68;      // the same with its answer
constexpr qint64 compactProblem   = 26;      // a number and an answer
// clang-format on

// The paint rectangle of a paper, in points: the paper (as QPageSize has
// it) less the sheet's margins of 15 mm.
QSizeF paintSize(SheetOptions::Paper paper)
{
    QSizeF millimetres;
    switch (paper) {
    case SheetOptions::Paper::A4:
        millimetres = {210, 297};
        break;
    case SheetOptions::Paper::B5:
        millimetres = {182, 257};
        break;
    case SheetOptions::Paper::B4:
        millimetres = {257, 364};
        break;
    case SheetOptions::Paper::A3:
        millimetres = {297, 420};
        break;
    case SheetOptions::Paper::Letter:
        millimetres = {215.9, 279.4};
        break;
    }
    return (millimetres - QSizeF(30, 30)) * 72 / 25.4;
}

} // namespace

qint64 PdfSize::estimate(const QList<qsizetype> &problems, const SheetOptions &options)
{
    const int perPage =
        std::clamp(options.perPage, SheetOptions::fewestPerPage, SheetOptions::mostPerPage);
    const QSizeF size = paintSize(options.paper);
    qint64 bytes = fixedBytes;
    qint64 pages = 0;
    // A part of a drill: its pages, after a blank page where the one before
    // ends on a front.
    const auto add = [&](qsizetype count, qint64 partPages, qint64 perProblem) {
        if (options.doubleSided && pages % 2 == 1) {
            ++pages;
            bytes += blankPageBytes;
        }
        pages += partPages;
        bytes += partPages * pageBytes + count * perProblem;
    };
    const bool compact = options.keyForm == SheetOptions::KeyForm::Compact;
    if (options.hasProblems())
        for (qsizetype count : problems)
            add(count, SheetGeometry(size, perPage, count, {}).pages(), sheetProblem);
    if (options.hasAnswers())
        for (qsizetype count : problems) {
            const SheetGeometry geometry(size, perPage, count, {});
            add(count, compact ? geometry.compactPages() : geometry.pages(),
                compact ? compactProblem : keyProblem);
        }
    return bytes;
}

QString PdfSize::problem(const QList<qsizetype> &problems, const SheetOptions &options)
{
    const qint64 bytes = estimate(problems, options);
    if (bytes <= largest)
        return {};
    // The drills of a set are alike: the most of them that one PDF holds.
    qsizetype fit = 0; // fits; fit + 1 … too many do not
    for (qsizetype tooMany = problems.size(); tooMany - fit > 1;) {
        const qsizetype middle = fit + (tooMany - fit) / 2;
        (estimate(problems.first(middle), options) <= largest ? fit : tooMany) = middle;
    }
    const double gib = double(bytes) / (1024.0 * 1024 * 1024);
    QString reason = u"PDF が約 %1 GiB になります。1 つの PDF は 2 GiB までです。"_s.arg(
        std::ceil(gib * 10) / 10, 0, 'f', 1);
    if (fit > 0)
        reason += u"1 つの PDF には %1 種類までにしてください（問題と解答を別の PDF にすると、"
                  u"それぞれにおよそ 2 倍入ります）。"_s.arg(fit);
    return reason;
}

QString PdfSize::tooLarge()
{
    return u"PDF が 2 GiB を超えます。1 つの PDF は 2 GiB までです。"_s;
}

QString PdfSize::tooLittleMemory()
{
    return u"メモリが足りないため、PDF を描けませんでした。"_s;
}

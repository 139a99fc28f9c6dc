// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What a teacher chooses about a worksheet: which of its parts, how many
// problems a page holds, the paper, the form of the key, whether it is
// printed on both sides of the paper, and what its head and its key say.
// The defaults are the sheet that tkmMaker has always made: both parts, A4,
// 50 problems a page, 15 mm margins, the drill's own title, no hint, the
// answers as the drill writes them; and double-sided, as schools print.
struct SheetOptions
{
    enum class Parts {
        Problems, // the sheet the class writes on
        Answers,  // the key
        Both,     // the sheet, then the key from a page of its own
    };
    // B5 and B4 as Japan has them (JIS, 182 × 257 and 257 × 364 mm); B4 is
    // the usual paper of a school's tests.
    enum class Paper { A4, B5, B4, A3, Letter };
    enum class KeyForm {
        LikeTheSheet, // page for page and place for place the sheet, each answer in its box
        Compact,      // the answers alone, four columns of them to a page
    };

    Parts parts = Parts::Both;
    Paper paper = Paper::A4;
    int perPage = 50;
    KeyForm keyForm = KeyForm::LikeTheSheet;
    // Each drill's sheet and each key begins on the front of a leaf, after a
    // blank page where the one before ends on a front: so that no key is
    // printed on the back of a sheet, and no sheet on the back of another's.
    bool doubleSided = true;
    // The practice page's address: where set, each sheet carries the QR code
    // of it with "#code=" and the drill's 再作成コード.
    QString practiceUrl = QStringLiteral(TKM_PRACTICE_URL);
    // The teacher's own title for every page ("1年 正負の数 加法①"), or
    // empty for the drill's.
    QString title;
    // A line under the instruction with the drill's two worked examples.
    bool hint = false;
    // The key's answers with their sign, "+8", "-3", "0"; the drill file
    // keeps its plain integers.
    bool signedAnswers = false;

    static constexpr int fewestPerPage = 10;
    static constexpr int mostPerPage = 50;
    // What the window offers; the command line takes any count between.
    static constexpr std::array perPageChoices = {10, 20, 25, 50};
    static constexpr std::array papers = {Paper::A4, Paper::B5, Paper::B4, Paper::A3,
                                          Paper::Letter};

    bool hasProblems() const { return parts != Parts::Answers; }
    bool hasAnswers() const { return parts != Parts::Problems; }

    // "A4", "B5", "B4", "A3", "Letter": the names the command line takes (in any
    // case) and the window shows.
    static QString paperName(Paper paper)
    {
        switch (paper) {
        case Paper::A4:
            return QStringLiteral("A4");
        case Paper::B5:
            return QStringLiteral("B5");
        case Paper::B4:
            return QStringLiteral("B4");
        case Paper::A3:
            return QStringLiteral("A3");
        case Paper::Letter:
            return QStringLiteral("Letter");
        }
        return {};
    }

    // "sheet.pdf (問題と解答の PDF)": a PDF of these parts as the messages of
    // the command line and of the window name it.
    static QString pdfNamed(const QString &name, Parts parts)
    {
        switch (parts) {
        case Parts::Problems:
            return name + QStringLiteral(" (問題の PDF)");
        case Parts::Answers:
            return name + QStringLiteral(" (解答の PDF)");
        case Parts::Both:
            break;
        }
        return name + QStringLiteral(" (問題と解答の PDF)");
    }

    static std::optional<Paper> paperNamed(const QString &name)
    {
        for (Paper paper : papers)
            if (name.compare(paperName(paper), Qt::CaseInsensitive) == 0)
                return paper;
        return std::nullopt;
    }

    bool operator==(const SheetOptions &) const = default;
};

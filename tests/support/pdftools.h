// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A PDF as poppler-utils read it, which is how a teacher's viewer and printer
// see it: its text, its fonts, its pages.  An empty result when the tool is
// missing or fails, so that the checks on it fail too.
namespace PdfTools {

inline QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of pages first to last (all when 0), laid out as on the page.
inline QString text(const QString &pdf, int first = 0, int last = 0)
{
    QStringList arguments = {QStringLiteral("-layout"), QStringLiteral("-enc"),
                             QStringLiteral("UTF-8")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

inline int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    const auto match = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline QString pageSize(const QString &pdf)
{
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+(.+)$"),
                                         QRegularExpression::MultilineOption);
    return size.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1);
}

struct Font
{
    QString name; // without a subset's "ABCDEF+" prefix
    bool embedded = false;
    bool toUnicode = false; // its text can be copied and searched
};

inline QList<Font> fonts(const QString &pdf)
{
    // name type... encoding emb sub uni object ID
    static const QRegularExpression row(
        QStringLiteral(
            "^(?:[A-Z]{6}\\+)?(\\S+)\\s.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"),
        QRegularExpression::MultilineOption);
    QList<Font> found;
    auto rows = row.globalMatch(run(QStringLiteral("pdffonts"), {pdf}));
    while (rows.hasNext()) {
        const auto match = rows.next();
        found.append({match.captured(1), match.captured(2) == u"yes", match.captured(4) == u"yes"});
    }
    return found;
}

struct Word
{
    int page;   // from 1
    QRectF box; // in points from the page's top-left corner
    QString text;
};

// Every word with its place, and each page's size in points.
inline QList<Word> words(const QString &pdf, QList<QSizeF> *pageSizes = nullptr)
{
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                       "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    int page = 0;
    auto tags = tag.globalMatch(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (tags.hasNext()) {
        const auto match = tags.next();
        if (!match.captured(1).isEmpty()) {
            ++page;
            if (pageSizes)
                pageSizes->append({match.captured(1).toDouble(), match.captured(2).toDouble()});
            continue;
        }
        found.append({page,
                      QRectF(QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()),
                             QPointF(match.captured(5).toDouble(), match.captured(6).toDouble())),
                      match.captured(7)});
    }
    return found;
}

// Pages first to last (all when 0) as images at `dpi`, into `folder`, grey
// as a black-and-white printer prints them or in colour.
inline QList<QImage> pageImages(const QString &pdf, int dpi, const QString &folder,
                                bool colour = false, int first = 0, int last = 0)
{
    const QString root = QDir(folder).filePath(QStringLiteral("page"));
    QStringList arguments = {QStringLiteral("-r"), QString::number(dpi)};
    if (!colour)
        arguments << QStringLiteral("-gray");
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    run(QStringLiteral("pdftoppm"), arguments << pdf << root);
    QList<QImage> images;
    const QStringList files = QDir(folder).entryList(
        {colour ? QStringLiteral("page-*.ppm") : QStringLiteral("page-*.pgm")}, QDir::Files,
        QDir::Name);
    for (const QString &file : files)
        images << QImage(QDir(folder).filePath(file));
    return images;
}

// "(12)" → the text that follows it on the line, for every numbered item of
// the text; an item numbered twice keeps its first text and is counted in
// `repeats`.
inline QMap<int, QString> numbered(const QString &text, const QRegularExpression &item,
                                   int *repeats = nullptr)
{
    QMap<int, QString> items;
    auto matches = item.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const int number = match.captured(1).toInt();
        if (items.contains(number)) {
            if (repeats)
                ++*repeats;
            continue;
        }
        items.insert(number, match.captured(2));
    }
    return items;
}

// The questions of a worksheet's text by their numbers: "(12)  (+5)+(-2) =".
inline QMap<int, QString> questions(const QString &text, int *repeats = nullptr)
{
    static const QRegularExpression question(
        QStringLiteral("\\((\\d+)\\)\\s+(\\(\\s?[+-]?\\d+\\)\\+\\(\\s?[+-]?\\d+\\) =)"));
    return numbered(text, question, repeats);
}

// The answers of a worksheet's key by their numbers: "(12)  -7".
inline QMap<int, QString> answers(const QString &text, int *repeats = nullptr)
{
    static const QRegularExpression answer(QStringLiteral("\\((\\d+)\\)\\s+(-?\\d+)(?=\\s|$)"));
    return numbered(text, answer, repeats);
}

// The answers of a key laid out like the sheet, by their numbers: each
// question is followed by its answer, "(12)  (+5)+(-2) =  3".
inline QMap<int, QString> keyAnswers(const QString &text, int *repeats = nullptr)
{
    static const QRegularExpression answer(
        QStringLiteral("\\((\\d+)\\)\\s+\\(\\s?[+-]?\\d+\\)\\+\\(\\s?[+-]?\\d+\\) =\\s+(-?\\d+)"));
    return numbered(text, answer, repeats);
}

} // namespace PdfTools

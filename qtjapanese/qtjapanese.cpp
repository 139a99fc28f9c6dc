// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtjapanese.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cstring>

namespace {

// Answers Qt's lookups of its own interface texts in Japanese. install() makes one translator as a
// child of the application, fills it from the first folder that has the catalogue and registers
// it. From then on Qt calls translate(), which tries the table of own texts first, then the loaded
// catalogue, whose words pass through inOurWords(). The table needs no catalogue, so it answers
// even when loading failed.
const QString catalogue = QStringLiteral("qtbase_ja");

struct OwnText
{
    // Context and source are compared byte for byte, so "Username:" matches only with its colon.
    const char *context;
    const char *source;
    // Ends in a zero, which is how translate() finds its length. It is shown exactly as written,
    // so it must already use the program's words and the full-width colon.
    const char16_t *japanese;
};

// Texts of the print dialog that Qt 6.4's catalogue lacks, most of them
// renamed since it was translated ("Duplex Printing" became "Double Sided
// Printing"): the translations of their earlier names where there were some,
// in the catalogue's words.
// clang-format off
const OwnText ownTexts[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", u"両面印刷"},
    {"QPrintSettingsOutput", "Off", u"なし"},
    {"QPrintSettingsOutput", "Long side binding", u"長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", u"短辺綴じ"},
    {"QPrintSettingsOutput", "Pages", u"ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     u"印刷するページか範囲を、コンマで区切って指定します。範囲は 2 つの数をハイフンでつなぎます。"
     u"例：3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
    {"QPrintDialog", "Invalid Pages Definition", u"ページの指定が正しくありません"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
     "define ranges and make sure ranges do not intersect with each other.",
     u"「%1」は正しい書き方ではありません。ページと範囲はコンマ（,）で区切り、範囲はハイフン（-）で"
     u"つなぎ、範囲どうしが重ならないようにしてください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", u"両面印刷の設定の矛盾"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     u"両面印刷の設定に矛盾があります。直しますか？"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", u"ページ設定の矛盾"},
    {"QPrintPropertiesDialog",
     "There are conflicts in page setup options. Do you want to fix them?",
     u"ページ設定に矛盾があります。直しますか？"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", u"詳細設定の矛盾"},
    {"QPrintPropertiesDialog",
     "There are conflicts in some advanced options. Do you want to fix them?",
     u"詳細設定の一部に矛盾があります。直しますか？"},
    {"QPrintPropertiesWidget", "Advanced", u"詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     u"設定の一部に矛盾があります。直してください。"},
    {"QCupsPrinterSupport", "Authentication Needed", u"認証が必要です"},
    {"QCupsPrinterSupport", "Authentication needed to use %1.",
     u"%1 を使うには認証が必要です。"},
    {"QCupsPrinterSupport", "Authentication needed to use %1 on %2.",
     u"%2 の %1 を使うには認証が必要です。"},
    {"QCupsPrinterSupport", "Username:", u"ユーザー名："},
    {"QCupsPrinterSupport", "Password:", u"パスワード："},
};
// clang-format on

// The catalogue's text in the program's words (qtjapanese.h).
QString inOurWords(QString text)
{
    // The lookahead skips a word that already ends in ー, which would otherwise get a second one.
    static const QRegularExpression printer(QStringLiteral("プリンタ(?!ー)"));
    // A label's colon: after a Japanese word or a mnemonic, at the end.
    static const QRegularExpression labelColon(
        QStringLiteral("(?<=[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef})]):$"));
    text.replace(printer, QStringLiteral("プリンター"));
    text.replace(QStringLiteral("ディレクトリ"), QStringLiteral("フォルダ"));
    // For example, "プリンタ(&P):" has become "プリンター(&P):" by now; its last colon follows a ")", so
    // the result is "プリンター(&P)：". A colon inside a text, or after a Latin letter, stays as it is.
    text.replace(labelColon, QStringLiteral("："));
    return text;
}

} // namespace

QtJapanese::QtJapanese(QObject *parent) : QTranslator(parent) {}

QStringList QtJapanese::folders()
{
    // applicationDirPath() needs the application object to exist.
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

bool QtJapanese::install()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *texts = new QtJapanese(QCoreApplication::instance());
    bool loaded = false;
    // The search stops at the first success, since another load() would discard what the
    // translator already holds.
    for (const QString &folder : folders())
        if (!loaded)
            loaded = texts->load(catalogue, folder);
    // Done even when nothing was loaded, so that the own texts still appear.
    QCoreApplication::installTranslator(texts);
    return loaded;
}

QString QtJapanese::translate(const char *context, const char *sourceText,
                              const char *disambiguation, int n) const
{
    // A lookup with a disambiguation goes straight to the catalogue, because the table holds none
    // to compare.
    if (!disambiguation || !*disambiguation)
        for (const OwnText &own : ownTexts)
            if (std::strcmp(own.context, context) == 0 && std::strcmp(own.source, sourceText) == 0)
                return QString::fromUtf16(own.japanese);
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // An empty result tells Qt that there is no translation here, so it goes on to other
    // translators or the source text.
    return text.isEmpty() ? text : inOurWords(text);
}

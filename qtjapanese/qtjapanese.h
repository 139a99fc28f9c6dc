// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QTranslator>

// Qt's own texts in Japanese: the buttons, labels and tool tips of its
// dialogs (open, folder, print, page setup, preview), the text boxes'
// context menu.  They come from the catalogue of Qt's translations,
// qtbase_ja.qm (Debian's qt6-translations-l10n; on Windows the package's
// `translations` folder beside the program).  The program is Japanese
// whatever the user's locale says, LANG=C too, so the catalogue is chosen by
// name, not by the locale, and Japanese becomes the default locale (dates,
// units).
//
// Install it once the application exists and before any window or text of
// Qt's does.  Where the catalogue has no Japanese for a text that the
// program shows, this has its own; and the catalogue's words are put into
// the program's, so that one thing has one name in every window:
//
//   キャンセル   every button that closes a dialog and does nothing (never やめる)
//   プリンター   (never プリンタ)
//   フォルダ     (never ディレクトリ)
//   問題用紙     the pages of problems that the pupils get
//   解答         the pages of answers, the key
//   問題用紙と解答  both, as a PDF or a print holds them (never ワークシート)
//   用紙         the paper alone, its size (A4, B5, A3, レター)
//   種類         one drill of a class set, 「40 種類のうち 7 番」
//   桁数         (never けた数)
//   ：           the colon after a label, full-width
class QtJapanese : public QTranslator
{
    Q_OBJECT

public:
    // Installs the texts into the running application, which owns them from
    // then on.  False when the catalogue is in none of the folders: most of
    // Qt's texts then stay English (the program's own are Japanese as ever).
    static bool install();

    // Where the catalogue is looked for, in order: Qt's own translations
    // folder, then `translations` beside the program.
    static QStringList folders();

    // The catalogue's text, or this class's own where the catalogue has none
    // (texts that Qt's release added or changed after it was translated).
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }

private:
    explicit QtJapanese(QObject *parent);
};

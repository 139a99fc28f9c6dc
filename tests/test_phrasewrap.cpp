// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window's Japanese texts may break a line: the phrases of a text,
// and the lines they fill at a width.

#include "gothicfont.h"
#include "phrasewrap.h"

#include <QFontMetricsF>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPhraseWrap : public QObject
{
    Q_OBJECT

private slots:
    void breaksOnlyBetweenPhrases_data();
    void breaksOnlyBetweenPhrases();
};

void TestPhraseWrap::breaksOnlyBetweenPhrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("phrases");
    // clang-format off
    QTest::newRow("Label4") << u"ファイル名\u3000\u3000 \u3000（拡張子のTKMは要りません）"_s
        << QStringList({u"ファイル名\u3000\u3000 \u3000"_s, u"（拡張子のTKMは要りません）"_s});
    QTest::newRow("before a bracket") << u"問題数（100以下）"_s
        << QStringList({u"問題数"_s, u"（100以下）"_s});
    QTest::newRow("a word of kana") << u"要りません"_s << QStringList({u"要りません"_s});
    QTest::newRow("a bracket first") << u"（注）のこと"_s << QStringList({u"（注）のこと"_s});
    QTest::newRow("spaces") << u"a  b c"_s << QStringList({u"a  "_s, u"b "_s, u"c"_s});
    // clang-format on
}

void TestPhraseWrap::breaksOnlyBetweenPhrases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, phrases);
    QCOMPARE(PhraseWrap::phrases(text), phrases);

    // Too narrow for any phrase: one phrase a line, overflowing, without the
    // spaces at the breaks.  Wide enough: the text on one line.
    const QFontMetricsF metrics(GothicFont::font(GothicFont::family(), 9.75));
    QStringList trimmed;
    for (const QString &phrase : phrases)
        trimmed << phrase.trimmed();
    QCOMPARE(PhraseWrap::lines(text, metrics, 1), trimmed);
    QCOMPARE(PhraseWrap::lines(text, metrics, 10000), QStringList(text.trimmed()));
}

QTEST_MAIN(TestPhraseWrap)
#include "test_phrasewrap.moc"

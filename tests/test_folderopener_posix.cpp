// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 保存先を開く on Linux: what xdg-open answers, told in the status area.
// A stand-in xdg-open on the PATH answers with the exit status of the case
// (or is missing, or is killed) and notes the folder it was given.

#include "folderopener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFolderOpener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theAnswerOfXdgOpenIsTold_data();
    void theAnswerOfXdgOpenIsTold();
    void noAnswerComesAfterTheWindowIsGone();

private:
    void standIn(const QByteArray &ending);

    QTemporaryDir m_bin;
    QByteArray m_path;
};

void TestFolderOpener::initTestCase()
{
    QVERIFY(m_bin.isValid());
    m_path = qgetenv("PATH");
    // Only the stand-in: the machine's own xdg-open would open a window.
    qputenv("PATH", QFile::encodeName(m_bin.path()));
}

void TestFolderOpener::cleanupTestCase()
{
    qputenv("PATH", m_path);
}

// An xdg-open that notes its argument, then ends as `ending` says.
void TestFolderOpener::standIn(const QByteArray &ending)
{
    QFile::remove(m_bin.filePath(u"xdg-open"_s));
    if (ending.isEmpty())
        return;
    QFile script(m_bin.filePath(u"xdg-open"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\n" +
                 ending + "\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestFolderOpener::theAnswerOfXdgOpenIsTold_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("why");
    QTest::newRow("opened") << QByteArray("exit 0") << QString();
    QTest::newRow("no file manager (3)")
        << QByteArray("exit 3") << u"フォルダを開くファイルマネージャーがありません。"_s;
    QTest::newRow("no such folder (2)")
        << QByteArray("exit 2") << u"フォルダ「%1」が見つかりません。"_s;
    QTest::newRow("failed (4)")
        << QByteArray("exit 4")
        << u"ファイルマネージャーがフォルダを開けませんでした（xdg-open の終了コード 4）。"_s;
    QTest::newRow("killed") << QByteArray("kill -9 $$")
                            << u"フォルダを開くプログラム（xdg-open）が途中で終わりました。"_s;
    QTest::newRow("not installed")
        << QByteArray()
        << u"フォルダを開くプログラム（xdg-open）がありません。xdg-utils を入れてください。"_s;
}

void TestFolderOpener::theAnswerOfXdgOpenIsTold()
{
    QFETCH(QByteArray, ending);
    QFETCH(QString, why);
    standIn(ending);
    QFile::remove(m_bin.filePath(u"opened"_s));
    const QString folder = QDir::currentPath();
    int answers = 0;
    std::optional<QString> answer;
    QObject window;
    openFolder(&window, folder, [&](const std::optional<QString> &told) {
        ++answers;
        answer = told;
    });
    QTRY_COMPARE(answers, 1);
    if (why.isEmpty())
        QCOMPARE(answer, std::nullopt);
    else
        QCOMPARE(answer, std::optional<QString>(why.contains(u"%1"_s) ? why.arg(folder) : why));
    if (!ending.isEmpty()) {
        QFile opened(m_bin.filePath(u"opened"_s));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(opened.readAll()), folder);
    }
    // Said once only, also when the program ends after failing to start.
    QCoreApplication::processEvents();
    QCOMPARE(answers, 1);
}

void TestFolderOpener::noAnswerComesAfterTheWindowIsGone()
{
    // An xdg-open that stays, as one that runs the file manager itself does.
    standIn("exec sleep 30");
    bool answered = false;
    {
        QObject window;
        openFolder(&window, QDir::currentPath(),
                   [&](const std::optional<QString> &) { answered = true; });
        QTRY_VERIFY(QFile::exists(m_bin.filePath(u"opened"_s)));
    }
    QCoreApplication::processEvents();
    QVERIFY(!answered);
}

QTEST_GUILESS_MAIN(TestFolderOpener)
#include "test_folderopener_posix.moc"

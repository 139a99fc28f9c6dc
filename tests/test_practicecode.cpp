// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The QR code of the practice page on the command line's sheets, read back
// from the PDF's page images with zbarimg as a tablet's camera reads it: the
// address given with --practice-url, "#code=" and the code printed on the
// page; on the sheets alone, not on the keys; none without an address.

#include "tempworkdir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

int run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitCode();
}

// What zbarimg reads on each page of a PDF: the text of its QR code, or
// nothing for a page with none.
QStringList qrCodesOf(const QString &pdf, int pages)
{
    QStringList found;
    for (int page = 1; page <= pages; ++page) {
        const QString image = u"page%1"_s.arg(page);
        if (run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"200"_s, u"-f"_s, QString::number(page),
                                u"-l"_s, QString::number(page), u"-singlefile"_s, pdf, image}) != 0)
            return {u"pdftoppm failed"_s};
        QByteArray out;
        const int exit = run(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, image + u".png"_s}, &out);
        // 4: no code found.
        found << (exit == 0 ? QString::fromUtf8(out).trimmed() : exit == 4 ? QString() : u"?"_s);
    }
    return found;
}

// The 再作成コード printed at the foot of the PDF's first page.
QString printedCode(const QString &pdf)
{
    QByteArray out;
    run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s}, &out);
    const auto match =
        QRegularExpression(u"再作成コード\\s+([0-9A-Z-]+)"_s).match(QString::fromUtf8(out));
    return match.captured(1);
}

} // namespace

class TestPracticeCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed: bash scripts/install-deps --test");
        for (const char *tool : {"pdftotext", "pdftoppm"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    }

    void sheetsCarryTheLinkOfTheirDrill_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QList<bool>>("coded"); // which pages carry the code
        QTest::newRow("sheet and key")
            << QStringList{u"--pdf"_s, u"s.pdf"_s, u"--single-sided"_s}
            << u"https://school.example.jp/tkm/"_s << QList<bool>{true, false};
        QTest::newRow("除法, a long address")
            << QStringList{u"--kind"_s, u"div"_s, u"--problems-pdf"_s, u"s.pdf"_s}
            << u"https://www.example.ed.jp/schools/minami-junior-high/practice/index.html"_s
            << QList<bool>{true};
        QTest::newRow("no address") << QStringList{u"--pdf"_s, u"s.pdf"_s, u"--single-sided"_s}
                                    << QString() << QList<bool>{false, false};
    }

    void sheetsCarryTheLinkOfTheirDrill()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, url);
        QFETCH(QList<bool>, coded);
        TempWorkDir workDir;
        QStringList arguments = options;
        if (!url.isEmpty())
            arguments << u"--practice-url"_s << url;
        arguments << u"--seed"_s << u"12345"_s << u"drill"_s << u"20"_s << u"9"_s;
        QCOMPARE(run(QStringLiteral(TKM_CLI_PATH), arguments), 0);
        const QString code = printedCode(u"s.pdf"_s);
        QVERIFY(!code.isEmpty());
        QStringList expected;
        for (bool page : coded)
            expected << (page ? url + u"#code="_s + code : QString());
        QCOMPARE(qrCodesOf(u"s.pdf"_s, int(coded.size())), expected);
    }

    void anAddressOnlyWithASheet()
    {
        TempWorkDir workDir;
        QCOMPARE(run(QStringLiteral(TKM_CLI_PATH),
                     {u"--practice-url"_s, u"https://x.example/"_s, u"drill"_s, u"20"_s, u"9"_s}),
                 2);
        QVERIFY(!QFile::exists(u"drill.tkm"_s));
    }
};

QTEST_GUILESS_MAIN(TestPracticeCode)
#include "test_practicecode.moc"

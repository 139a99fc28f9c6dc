// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window puts a drill named without a folder: started in the
// program's own folder, on Windows the user's Documents; anywhere else, and
// on other systems, the folder it was started in.

#include "startfolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestStartFolder : public QObject
{
    Q_OBJECT

private slots:
    void startedInTheProgramsOwnFolder()
    {
        const QDir program(QCoreApplication::applicationDirPath());
        QVERIFY(QDir::setCurrent(program.path()));
        chooseStartFolder();
        const QDir expected(TKM_DOCUMENTS_FROM_OWN_FOLDER ? QStandardPaths::writableLocation(
                                                                QStandardPaths::DocumentsLocation)
                                                          : program.path());
        QCOMPARE(QDir::current(), expected);
    }

    void startedElsewhereStaysThere()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        chooseStartFolder();
        QCOMPARE(QDir::current(), QDir(elsewhere.path()));
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

QTEST_GUILESS_MAIN(TestStartFolder)
#include "test_startfolder.moc"

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Quit and closing the window end the program's event loop.  In a binary of
// its own, as ending the loop is final for the process's other tests.

#include "form1.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestForm1Quit : public QObject
{
    Q_OBJECT

private slots:
    void altQEndsTheEventLoop();
    void closingTheWindowEndsTheEventLoop();
};

namespace {

// Runs the application's event loop with `action` as its first event and
// returns its exit code, or -1 when the loop did not end in time.
int runEventLoop(const std::function<void()> &action)
{
    QTimer::singleShot(0, action);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

} // namespace

void TestForm1Quit::altQEndsTheEventLoop()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(runEventLoop([&] { QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier); }), 0);
}

void TestForm1Quit::closingTheWindowEndsTheEventLoop()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(runEventLoop([&] { form.close(); }), 0);
}

QTEST_MAIN(TestForm1Quit)
#include "test_form1_quit.moc"

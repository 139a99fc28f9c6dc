// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alt+S in the window, from the key to the closing status lines, beside the
// run alone: the same 100 problems written to the same folder, once by a key
// pressed in a shown Form1 (the shortcut, the click, the run, the status area
// drawn) and once by a GenerationRun with a window that draws nothing.  Both
// write and sync a real file, so the difference is what the window adds.
// Repetitions in random order; the ratio is of medians.  On the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "form1.h"
#include "generationrun.h"
#include "randomsource.h"

#include "medianratioreporter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString count = QStringLiteral("100");

void BM_AltSInTheWindow(benchmark::State &state)
{
    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    form.findChild<QLineEdit *>("txtName")->setText(QStringLiteral("bench"));
    form.findChild<QLineEdit *>("Number")->setText(count);
    form.findChild<QLineEdit *>("Nanido")->setText(QStringLiteral("9"));
    // Connected after the window's own handler, so it counts a run that has
    // ended, however late the click comes.
    QSignalSpy clicked(form.findChild<QPushButton *>("MakeTkm"), &QPushButton::clicked);
    for (auto _ : state) {
        const qsizetype before = clicked.count();
        QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
        while (clicked.count() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!form.statusTexts().value(0).endsWith(QStringLiteral("を作成しました。")))
            state.SkipWithError("the run did not make its file");
    }
}

void BM_TheRunAlone(benchmark::State &state)
{
    RunInput window(QStringLiteral("bench"), count, QStringLiteral("9"));
    RandomSource source;
    GenerationRun run(source);
    for (auto _ : state)
        if (!run.run(window).created())
            state.SkipWithError("the run did not make its file");
}

} // namespace

BENCHMARK(BM_AltSInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TheRunAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter("BM_AltSInTheWindow", "BM_TheRunAlone",
                                 count.toStdString() +
                                     " problems: Alt+S in the window / the run alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

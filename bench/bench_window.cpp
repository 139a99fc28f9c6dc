// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start of the main window to its first paint, beside two floors shown
// the same way: a bare Qt window of the same size, and one with the same
// eleven plain controls in the default font.  Runs on the offscreen platform
// unless told otherwise.

#include "form1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Counts the paint events of the window it watches.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

template <typename Window> void showUntilFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        Window window;
        FirstPaint watcher;
        window.installEventFilter(&watcher);
        window.show();
        while (!watcher.painted)
            QCoreApplication::processEvents();
    }
}

class BareWindow : public QWidget
{
public:
    BareWindow() { setFixedSize(452, 383); }
};

class PlainControlsWindow : public QWidget
{
public:
    PlainControlsWindow()
    {
        setFixedSize(452, 383);
        for (int i = 0; i < 5; ++i)
            (new QLabel(QStringLiteral("ラベル"), this))->setGeometry(56, 24 + 40 * i, 177, 26);
        for (int i = 0; i < 3; ++i)
            (new QLineEdit(this))->setGeometry(248, 136 + 48 * i, 137, 25);
        for (int i = 0; i < 3; ++i)
            (new QPushButton(QStringLiteral("ボタン(&%1)").arg(i), this))
                ->setGeometry(72 + 112 * i, 328, 81, 33);
    }
};

void BM_Form1FirstPaint(benchmark::State &state)
{
    showUntilFirstPaint<Form1>(state);
}

void BM_FloorBareWindowFirstPaint(benchmark::State &state)
{
    showUntilFirstPaint<BareWindow>(state);
}

void BM_FloorPlainControlsFirstPaint(benchmark::State &state)
{
    showUntilFirstPaint<PlainControlsWindow>(state);
}

} // namespace

BENCHMARK(BM_Form1FirstPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorPlainControlsFirstPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorBareWindowFirstPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

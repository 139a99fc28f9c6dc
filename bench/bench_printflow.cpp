// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How still the window stands while 印刷 works on a large class set: the
// lateness of a 10 ms timer of the window's thread, which stands for the
// desktop's pings and the repaints, from the moment 印刷 is chosen until the
// PDF is in place.  The flow is the window's own (PrintFlow with the
// program's dialogs and progress), with the page of choices shown and each
// of its choices of problems a page made in turn, and the file dialog
// answered.  The target: the timer never later than 100 ms.  On the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   bench_printflow [--versions N] [--problems N] [--per-page N]

#include "nativedialogs.h"
#include "printflow.h"
#include "sheetprintdialog.h"
#include "stillness.h"
#include "worksheet.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

int option(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

QString term(int value)
{
    return value == 0 ? u"( 0)"_s : (value > 0 ? u"(+%1)"_s : u"(%1)"_s).arg(value);
}

// A drill of the widest problems, as the run makes them.
SheetDrill drillOf(int version, int versions, int problems)
{
    SheetDrill drill{.version = version, .versions = versions};
    drill.content.title = u"　＊＊＊　正の数・負の数の足し算ドリル　＊＊＊"_s;
    drill.content.fileName = u"quiz-%1.tkm"_s.arg(version, 2, 10, QLatin1Char('0'));
    QRandomGenerator random{quint32(version)};
    for (int i = 0; i < problems; ++i) {
        const auto a = qint16(random.bounded(-32768, 32768));
        const auto b = qint16(random.bounded(-32768, 32768));
        drill.content.problems.append(
            DrillProblem{a, b, a + b, 1 + i % 20, term(a) + u'+' + term(b) + u" = "_s});
    }
    return drill;
}

// The program's dialogs, with the teacher's answers: the page of choices
// shown, each count a page chosen in turn (timed), then PDF に保存 of the
// sheets alone into `pdf`.
class AnsweringDialogs : public NativeDialogs
{
public:
    AnsweringDialogs(QString pdf, int perPage) : m_pdf(std::move(pdf)), m_perPage(perPage) {}

    std::optional<PrintChoice> choosePrint(QWidget *parent, const Worksheet &worksheet) override
    {
        measuredMs = double(sinceStart.nsecsElapsed()) / 1e6;
        SheetPrintDialog dialog(worksheet, parent);
        dialog.show();
        auto *perPage = dialog.findChild<QComboBox *>(u"perPage"_s);
        for (int i = 0; i < perPage->count(); ++i) {
            QElapsedTimer timer;
            timer.start();
            perPage->setCurrentIndex((perPage->currentIndex() + 1) % perPage->count());
            QCoreApplication::processEvents();
            longestChoiceMs = std::max(longestChoiceMs, double(timer.nsecsElapsed()) / 1e6);
        }
        SheetOptions options = dialog.choice().options;
        options.parts = SheetOptions::Parts::Problems;
        options.perPage = m_perPage;
        return PrintChoice{PrintChoice::Action::SavePdf, options};
    }
    QString choosePdfFile(QWidget *, const QString &) override { return m_pdf; }

    QElapsedTimer sinceStart; // started as 印刷 is chosen
    double measuredMs = 0;    // until the page of choices opens
    double longestChoiceMs = 0;

private:
    QString m_pdf;
    int m_perPage;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int versions = option(argc, argv, "--versions", 40);
    const int problems = option(argc, argv, "--problems", 32767);
    // The drills' files beside the PDF, as the set's are: each is checked not
    // to be the PDF.
    const QTemporaryDir folder;
    PrintFlow::Printable printable;
    QList<SheetDrill> drills;
    for (int version = 1; version <= versions; ++version) {
        drills << drillOf(version, versions, problems);
        printable.files << folder.filePath(drills.last().content.fileName);
        QFile(printable.files.last()).open(QIODevice::WriteOnly);
    }
    printable.drills = SheetDrills::of(drills);
    AnsweringDialogs dialogs(folder.filePath(u"set.pdf"_s), option(argc, argv, "--per-page", 50));
    PrintFlow flow(dialogs);

    QElapsedTimer whole;
    QTimer::singleShot(0, [&] {
        PrintFlow::Outcome outcome;
        double seconds = 0;
        const auto [latest, late] = stillness([&] {
            whole.start();
            dialogs.sinceStart.start();
            outcome = flow.run(nullptr, printable);
            seconds = double(whole.nsecsElapsed()) / 1e9;
        });
        std::printf("印刷 of a set of %d × %d, to a PDF of the sheets: %.1f s, %s\n", versions,
                    problems, seconds, qPrintable(outcome.lines.join(u' ')));
        std::printf("  the drills measured in %.1f ms; the longest change of 1 ページの問題数: "
                    "%.1f ms\n",
                    dialogs.measuredMs, dialogs.longestChoiceMs);
        std::printf("  the window's timer at most %.1f ms late, %d times over 100 ms; "
                    "target never over 100 ms: %s\n",
                    latest, late, late == 0 && !outcome.failed ? "met" : "missed");
        QCoreApplication::exit(late == 0 && !outcome.failed ? 0 : 1);
    });
    return QCoreApplication::exec();
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How still the window stands while クラス分を作成 makes a large class set,
// and then while 印刷 saves the set's sheets as a PDF: the lateness of a
// 10 ms timer of the window's thread, which stands for the desktop's pings
// and the repaints, from the moment the menu item is chosen until the set
// (or the PDF) is made, as bench_printflow measures 印刷.  The window is the
// program's own, with its dialogs and progress; the dialogs of the number
// of drills, of the sheet's choices and of the file are answered.  The
// target: the timer never later than 100 ms.  Also the peak memory of the
// process after each, which a set's drills, handed to the sheet one at a
// time, keep from growing with the number of versions.  On the offscreen
// platform unless QT_QPA_PLATFORM says otherwise; the files are written
// into a temporary folder.
//
//   bench_classset [--versions N] [--problems N]

#include "form1.h"
#include "nativedialogs.h"
#include "stillness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

int option(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

double peakMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// The program's dialogs, with the number of drills typed, and PDF に保存
// of the sheets alone chosen, into `pdf`.
class AnsweringDialogs : public NativeDialogs
{
public:
    AnsweringDialogs(int versions, QString pdf) : m_versions(versions), m_pdf(std::move(pdf)) {}

    std::optional<QString> chooseVersions(QWidget *, const Refusal &) override
    {
        return QString::number(m_versions);
    }
    std::optional<PrintChoice> choosePrint(QWidget *, const Worksheet &) override
    {
        SheetOptions options;
        options.parts = SheetOptions::Parts::Problems;
        return PrintChoice{PrintChoice::Action::SavePdf, options};
    }
    QString choosePdfFile(QWidget *, const QString &) override { return m_pdf; }

private:
    int m_versions;
    QString m_pdf;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int versions = option(argc, argv, "--versions", 40);
    const int problems = option(argc, argv, "--problems", 32767);
    const QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    Form1 form(std::make_unique<AnsweringDialogs>(versions, folder.filePath(u"set.pdf"_s)));
    form.show();
    form.findChild<QLineEdit *>(u"txtName"_s)->setText(u"quiz"_s);
    form.findChild<QLineEdit *>(u"Number"_s)->setText(QString::number(problems));
    form.findChild<QLineEdit *>(u"Nanido"_s)->setText(u"9"_s);
    const double before = peakMiB();
    QTimer::singleShot(0, [&] {
        bool met = true;
        for (const char *item : {"actionClassSet", "actionPrint"}) {
            QElapsedTimer whole;
            whole.start();
            const auto [latest, late] =
                stillness([&] { form.findChild<QAction *>(QLatin1StringView(item))->trigger(); });
            const double seconds = double(whole.nsecsElapsed()) / 1e9;
            const QStringList status = form.statusTexts();
            const bool made = status.value(0).endsWith(u"を作成しました。"_s);
            met = met && made && late == 0;
            std::printf("%s of %d × %d: %.1f s, %s\n",
                        item == std::string_view("actionPrint") ? "印刷 (PDF, the sheets)"
                                                                : "クラス分を作成",
                        versions, problems, seconds, qPrintable(status.join(u' ')));
            std::printf("  peak RSS %.1f MiB (%.1f MiB before the set); the window's timer at "
                        "most %.1f ms late, %d times over 100 ms\n",
                        peakMiB(), before, latest, late);
        }
        std::printf("  target never over 100 ms: %s\n", met ? "met" : "missed");
        QCoreApplication::exit(met ? 0 : 1);
    });
    return QCoreApplication::exec();
}

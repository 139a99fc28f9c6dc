// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How still the window stands while クラス分を作成 makes a large class set:
// the lateness of a 10 ms timer of the window's thread, which stands for the
// desktop's pings and the repaints, from the moment the menu item is chosen
// until the set is made, as bench_printflow measures 印刷.  The window is
// the program's own, with its dialogs and progress; the dialog of the
// number of drills is answered.  The target: the timer never later than
// 100 ms.  Also the peak memory of the process.  On the offscreen platform
// unless QT_QPA_PLATFORM says otherwise; the drills are written into a
// temporary folder.
//
//   bench_classset [--versions N] [--problems N]

#include "form1.h"
#include "nativedialogs.h"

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

// The program's dialogs, with the number of drills typed.
class AnsweringDialogs : public NativeDialogs
{
public:
    explicit AnsweringDialogs(int versions) : m_versions(versions) {}

    std::optional<QString> chooseVersions(QWidget *, const Refusal &) override
    {
        return QString::number(m_versions);
    }

private:
    int m_versions;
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
    Form1 form(std::make_unique<AnsweringDialogs>(versions));
    form.show();
    form.findChild<QLineEdit *>(u"txtName"_s)->setText(u"quiz"_s);
    form.findChild<QLineEdit *>(u"Number"_s)->setText(QString::number(problems));
    form.findChild<QLineEdit *>(u"Nanido"_s)->setText(u"9"_s);
    auto *classSet = form.findChild<QAction *>(u"actionClassSet"_s);
    const double before = peakMiB();

    // The timer's lateness: how much longer than its 10 ms it waited.
    constexpr int tick = 10;
    QElapsedTimer sinceTick;
    double latest = 0;
    int late = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double lateness = double(sinceTick.nsecsElapsed()) / 1e6 - tick;
        latest = std::max(latest, lateness);
        late += lateness > 100;
        sinceTick.start();
    });
    QTimer::singleShot(0, [&] {
        timer.start(tick);
        sinceTick.start();
        QElapsedTimer whole;
        whole.start();
        classSet->trigger();
        const double seconds = double(whole.nsecsElapsed()) / 1e9;
        timer.stop();
        const QStringList status = form.statusTexts();
        const bool made = status.value(0).endsWith(u"を作成しました。"_s);
        std::printf("クラス分を作成 of %d × %d: %.1f s, %s\n", versions, problems, seconds,
                    qPrintable(status.join(u' ')));
        std::printf("  peak RSS %.1f MiB (%.1f MiB before the set)\n", peakMiB(), before);
        std::printf("  the window's timer at most %.1f ms late, %d times over 100 ms; "
                    "target never over 100 ms: %s\n",
                    latest, late, late == 0 && made ? "met" : "missed");
        QCoreApplication::exit(late == 0 && made ? 0 : 1);
    });
    return QCoreApplication::exec();
}

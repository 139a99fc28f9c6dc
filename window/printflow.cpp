// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printflow.h"

#include "drillmaker.h"
#include "outputfiles.h"
#include "pdfsize.h"
#include "safefile.h"
#include "savemessages.h"
#include "windowdialogs.h"
#include "worksheet.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <new>

using namespace Qt::StringLiterals;

namespace {

// "drill1.tkm", or "quiz-01.tkm 〜 quiz-40.tkm" for a class set.
QString drillNames(const Worksheet &worksheet)
{
    const QString first = worksheet.fileName(0);
    const int count = worksheet.drillCount();
    return count == 1 ? first : first + u" 〜 "_s + worksheet.fileName(count - 1);
}

QString partsNamed(SheetOptions::Parts parts)
{
    switch (parts) {
    case SheetOptions::Parts::Problems:
        return u"問題用紙"_s;
    case SheetOptions::Parts::Answers:
        return u"解答"_s;
    case SheetOptions::Parts::Both:
        break;
    }
    return u"問題用紙と解答"_s;
}

// Why one PDF cannot hold the worksheet; empty when it can.
QString sizeProblem(const Worksheet &worksheet)
{
    return PdfSize::problem(worksheet.problemCounts(), worksheet.options());
}

} // namespace

PrintFlow::PrintFlow(WindowDialogs &dialogs, FreeSpace freeSpace)
    : m_dialogs(dialogs),
      m_freeSpace(freeSpace ? std::move(freeSpace) : DrillMaker::systemFreeSpace)
{
}

PrintFlow::Outcome PrintFlow::run(QWidget *parent, const Printable &printable)
{
    if (printable.drills.count == 0)
        return {};
    std::optional<Worksheet> measured;
    try {
        const std::unique_ptr<WindowDialogs::Progress> progress =
            m_dialogs.showProgress(parent, u"印刷の準備をしています…"_s);
        measured = Worksheet::measure(printable.drills, m_options, [&](int done, int pages) {
            return progress->advance(done, pages);
        });
    } catch (const std::bad_alloc &) {
        return {{u"メモリが足りないため、印刷の準備ができませんでした。"_s,
                 u"印刷も保存もしていません。"_s},
                true};
    }
    if (!measured)
        return {{u"印刷の準備をやめました。"_s}};
    const auto choice = m_dialogs.choosePrint(parent, *measured);
    if (!choice)
        return {};
    m_options = choice->options;
    const Worksheet worksheet = measured->withOptions(m_options);
    if (const QString problem = worksheet.glyphProblem(); !problem.isEmpty())
        return {{problem, u"印刷も保存もしていません。"_s}, true};
    if (choice->action == WindowDialogs::PrintChoice::Action::Print)
        return print(parent, worksheet, printable);
    // A PDF too large for one file is refused before a name is asked for.
    const QString suggested = suggestedPdf(printable, m_options.parts);
    if (const QString tooLarge = sizeProblem(worksheet); !tooLarge.isEmpty())
        return {{SaveMessages::notCreated(
                     SheetOptions::pdfNamed(QFileInfo(suggested).fileName(), m_options.parts)),
                 tooLarge},
                true};
    const QString fileName = m_dialogs.choosePdfFile(parent, suggested);
    if (fileName.isEmpty())
        return {};
    return savePdf(parent, worksheet, printable, fileName);
}

PrintFlow::Outcome PrintFlow::savePdf(QWidget *parent, const Worksheet &worksheet,
                                      const Printable &printable, const QString &fileName) const
{
    const QString what =
        SheetOptions::pdfNamed(QFileInfo(fileName).fileName(), worksheet.options().parts);
    OutputFiles files;
    for (const QString &drill : printable.files)
        files.add(u"ドリル"_s, drill);
    files.add(u"PDF"_s, fileName);
    if (const QString clash = files.clash(); !clash.isEmpty())
        return {{SaveMessages::notCreated(what), clash}, true};

    if (const QString tooLarge = sizeProblem(worksheet); !tooLarge.isEmpty())
        return {{SaveMessages::notCreated(what), tooLarge}, true};
    // Written whole beside the old one: refused before a page is painted
    // where the most it can take would not fit.
    const qint64 needed = PdfSize::estimate(worksheet.problemCounts(), worksheet.options());
    if (const qint64 free = m_freeSpace(QFileInfo(fileName).absolutePath());
        free >= 0 && free < needed)
        return {{SaveMessages::notCreated(what), DrillMaker::tooLittleRoom(needed - free)}, true};

    // Into a file of its own, which takes the name only when whole: a PDF
    // that the printer system wrote in place would be half a file after a
    // full disk, the old one lost.
    SafeFile file(fileName);
    if (!file.open())
        return {SaveMessages::failed(what, *file.failure()), true};
    const std::unique_ptr<WindowDialogs::Progress> progress =
        m_dialogs.showProgress(parent, u"PDF を作成しています…"_s);
    PdfOutcome outcome;
    try {
        outcome = worksheet.writePdf(
            file, [&](int done, int pages) { return progress->advance(done, pages); });
    } catch (const std::bad_alloc &) {
        // The file is dropped with its object, the old one kept.
        return {{SaveMessages::notCreated(what), PdfSize::tooLittleMemory()}, true};
    }
    if (outcome == PdfOutcome::Stopped)
        return {{u"%1の作成をやめました。"_s.arg(what), SaveMessages::nothingCreated()}};
    if (outcome == PdfOutcome::Written)
        file.commit();
    if (file.failure())
        return {SaveMessages::failed(what, *file.failure()), true};
    if (outcome != PdfOutcome::Written)
        return {{SaveMessages::notCreated(what), outcome == PdfOutcome::TooLarge
                                                     ? PdfSize::tooLarge()
                                                     : u"PDF を描けませんでした。"_s},
                true};
    // Written, but in place of the old file, or perhaps not for good.
    return {QStringList{SaveMessages::created(what)} + file.result().notes()};
}

PrintFlow::Outcome PrintFlow::print(QWidget *parent, const Worksheet &worksheet,
                                    const Printable &printable) const
{
    auto target = m_dialogs.choosePrinter(parent, worksheet.pageLayout());
    if (!target) {
        // Windows' print dialog closes at once where no printer is set up.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return {{u"印刷しませんでした。プリンターが見つかりません。"_s,
                     u"PDF に保存すれば、プリンターのあるパソコンで印刷できます。"_s}};
        return {};
    }
    // Told to print to a file: saved as every PDF of the window is.
    if (!target->printer)
        return savePdf(parent, worksheet, printable, target->pdfFile);

    QPagedPaintDevice &printer = *target->printer;
    const int pages =
        worksheet.pageCount(printer.pageLayout().paintRect(QPageLayout::Point).size());
    if (pages > pagesWithoutAsking &&
        !m_dialogs.confirm(parent, u"印刷"_s,
                           u"%1 ページを印刷します。よろしいですか。"_s.arg(pages)))
        return {};

    const QString what = drillNames(worksheet) + u" の"_s + partsNamed(worksheet.options().parts) +
                         u"（%1 ページ）"_s.arg(pages);
    QPainter painter;
    if (!painter.begin(&printer))
        return {{what + u"を印刷できませんでした。"_s, u"プリンターを使えませんでした。"_s}, true};
    const std::unique_ptr<WindowDialogs::Progress> progress =
        m_dialogs.showProgress(parent, u"印刷しています…"_s);
    bool stopped = false;
    bool outOfMemory = false;
    bool painted = false;
    try {
        painted = worksheet.paint(painter, printer, [&](int done, int total) {
            stopped = !progress->advance(done, total);
            return !stopped;
        });
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }
    if (stopped || outOfMemory) {
        // Nothing of it is printed: the job is withdrawn, not ended.
        if (auto *job = dynamic_cast<QPrinter *>(&printer))
            job->abort();
        painter.end();
        if (outOfMemory)
            return {{what + u"を印刷できませんでした。"_s,
                     u"メモリが足りないため、ページを描けませんでした。"_s},
                    true};
        return {{u"印刷をやめました。"_s}};
    }
    if (!painter.end() || !painted)
        return {{what + u"を印刷できませんでした。"_s, u"印刷が途中で止まりました。"_s}, true};
    return {{what + u"を印刷に送りました。"_s}};
}

QString PrintFlow::suggestedPdf(const Printable &printable, SheetOptions::Parts parts) const
{
    // Beside the first drill, named after it (drill1.pdf, drill1-解答.pdf),
    // or after the whole set: 加法1-01〜35.pdf.
    const QFileInfo drill(printable.files.value(0));
    QString name = drill.completeBaseName();
    if (printable.files.size() > 1) {
        const QString last = QFileInfo(printable.files.last()).completeBaseName();
        qsizetype common = 0;
        while (common < name.size() && common < last.size() && name[common] == last[common])
            ++common;
        // Whole numbers: quiz-10〜19, not quiz-10〜9.
        while (common > 0 && name[common - 1].isDigit())
            --common;
        name += u'〜' + last.sliced(common);
    }
    if (parts == SheetOptions::Parts::Problems)
        name += u"-問題"_s;
    else if (parts == SheetOptions::Parts::Answers)
        name += u"-解答"_s;
    return drill.dir().filePath(name + u".pdf"_s);
}

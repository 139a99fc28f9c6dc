// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printflow.h"

#include "outputfiles.h"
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

using namespace Qt::StringLiterals;

namespace {

// "drill1.tkm", or "quiz-01.tkm 〜 quiz-40.tkm" for a class set.
QString drillNames(const QList<SheetDrill> &drills)
{
    const QString first = drills.first().content.fileName;
    return drills.size() == 1 ? first : first + u" 〜 "_s + drills.last().content.fileName;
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

} // namespace

PrintFlow::PrintFlow(WindowDialogs &dialogs) : m_dialogs(dialogs) {}

PrintFlow::Outcome PrintFlow::run(QWidget *parent, const Printable &printable)
{
    if (printable.drills.isEmpty())
        return {};
    const auto choice = m_dialogs.choosePrint(parent, printable.drills, m_options);
    if (!choice)
        return {};
    m_options = choice->options;
    const Worksheet worksheet(printable.drills, m_options);
    if (const QString problem = worksheet.glyphProblem(); !problem.isEmpty())
        return {{problem, u"印刷も保存もしていません。"_s}, true};
    if (choice->action == WindowDialogs::PrintChoice::Action::Print)
        return print(parent, worksheet, printable);
    const QString fileName = m_dialogs.choosePdfFile(parent, suggestedPdf(printable));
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

    // Painted in memory first: a PDF that the printer system wrote in
    // place would be half a file after a full disk, the old one lost.
    const std::unique_ptr<WindowDialogs::Progress> progress =
        m_dialogs.showProgress(parent, u"PDF を作成しています…"_s);
    bool stopped = false;
    const QByteArray pdf = worksheet.pdf([&](int done, int pages) {
        stopped = !progress->advance(done, pages);
        return !stopped;
    });
    if (stopped)
        return {{u"%1の作成をやめました。"_s.arg(what), SaveMessages::nothingCreated()}};
    if (pdf.isEmpty())
        return {{SaveMessages::notCreated(what), u"PDF を描けませんでした。"_s}, true};

    const SaveResult saved = SafeFile::save(fileName, pdf);
    if (saved.failure)
        return {SaveMessages::failed(what, *saved.failure), true};
    // Written, but in place of the old file, or perhaps not for good.
    return {QStringList{SaveMessages::created(what)} + saved.notes()};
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

    const QString what = drillNames(printable.drills) + u" の"_s +
                         partsNamed(worksheet.options().parts) + u"（%1 ページ）"_s.arg(pages);
    QPainter painter;
    if (!painter.begin(&printer))
        return {{what + u"を印刷できませんでした。"_s, u"プリンターを使えませんでした。"_s}, true};
    const std::unique_ptr<WindowDialogs::Progress> progress =
        m_dialogs.showProgress(parent, u"印刷しています…"_s);
    bool stopped = false;
    const bool painted = worksheet.paint(painter, printer, [&](int done, int total) {
        stopped = !progress->advance(done, total);
        return !stopped;
    });
    if (stopped) {
        // Nothing of it is printed: the job is withdrawn, not ended.
        if (auto *job = dynamic_cast<QPrinter *>(&printer))
            job->abort();
        painter.end();
        return {{u"印刷をやめました。"_s}};
    }
    if (!painter.end() || !painted)
        return {{what + u"を印刷できませんでした。"_s, u"印刷が途中で止まりました。"_s}, true};
    return {{what + u"を印刷に送りました。"_s}};
}

QString PrintFlow::suggestedPdf(const Printable &printable) const
{
    // Beside the first drill, named after it: drill1.pdf, drill1-解答.pdf.
    const QFileInfo drill(printable.files.value(0));
    QString name = drill.completeBaseName();
    if (m_options.parts == SheetOptions::Parts::Problems)
        name += u"-問題"_s;
    else if (m_options.parts == SheetOptions::Parts::Answers)
        name += u"-解答"_s;
    return drill.dir().filePath(name + u".pdf"_s);
}

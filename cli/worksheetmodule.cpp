// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetmodule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Where to look, first to last.  The application does not exist yet, so the
// command's own folder comes from the system.
QStringList moduleCandidates()
{
    const QString name = u"tkmmaker-worksheet"_s;
#if defined(Q_OS_LINUX)
    const QString bin = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
    return {bin + u'/' + name, bin + QStringLiteral("/" TKM_WORKSHEET_MODULE_FROM_BIN "/") + name};
#else
    // Windows looks in the program's own folder first.
    return {name};
#endif
}

} // namespace

std::variant<WorksheetModule, QString> WorksheetModule::load()
{
    for (const QString &candidate : moduleCandidates()) {
        // Never unloaded: the application it makes lives until the end.
        auto *library = new QLibrary(candidate);
        const auto createApplication =
            reinterpret_cast<CreateApplication>(library->resolve(createApplicationSymbol));
        const auto pdf = reinterpret_cast<Pdf>(library->resolve(pdfSymbol));
        if (createApplication && pdf)
            return WorksheetModule(createApplication, pdf);
        delete library;
    }
    return u"PDF を作るための部品 tkmmaker-worksheet が見つかりません。"
           u"tkmMaker をインストールし直してください。"_s;
}

WorksheetModule::WorksheetModule(CreateApplication createApplication, Pdf pdf)
    : m_createApplication(createApplication), m_pdf(pdf)
{
}

std::unique_ptr<QCoreApplication> WorksheetModule::createApplication(int &argc, char **argv) const
{
    return std::unique_ptr<QCoreApplication>(m_createApplication(argc, argv));
}

QByteArray WorksheetModule::pdf(const DrillContent &drill) const
{
    QByteArray bytes;
    return m_pdf(drill, bytes) ? bytes : QByteArray();
}

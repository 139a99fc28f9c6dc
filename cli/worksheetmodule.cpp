// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetmodule.h"

#include "worksheetplatform.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

using namespace Qt::StringLiterals;

std::variant<WorksheetModule, QString> WorksheetModule::load()
{
    for (const QString &candidate : WorksheetPlatform::moduleCandidates()) {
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

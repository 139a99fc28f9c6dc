// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole generation run on three arbitrary texts, in a temporary folder:
// whatever the texts, the run ends with a well-formed file or with a refusal,
// and leaves nothing else behind.
//
// The input is the three texts separated by newlines, in UTF-8.  "/" in the
// name becomes "_", so that every file stays inside the temporary folder; a
// name can still be too long, empty or strange in every other way.  Counts
// above 2000 are passed over to keep each execution short: the per-problem
// path is the same for all of them.

#include "drillfilereader.h"
#include "generationrun.h"
#include "numbers.h"
#include "randomsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QStringList folderEntries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const bool entered = QDir::setCurrent(folder.path());
    if (!entered)
        std::abort();

    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
    RunInput texts(QString::fromUtf8(parts.value(0)).replace(u'/', u'_'),
                   QString::fromUtf8(parts.value(1)), QString::fromUtf8(parts.value(2)));
    const std::optional<qint16> count = toInt16(numericValue(texts.number));
    if (count && *count > 2000)
        return 0;

    // A fixed seed: an input makes the same draws on every run.
    static RandomSource source(20261220);
    static GenerationRun *run = nullptr;
    if (!run)
        run = new GenerationRun(source);
    const RunResult result = run->run(texts);

    if (result.lines.empty())
        std::abort();
    // Qt would take a name beginning with ":" for one of its resources.
    const QString fileName = u"./"_s + result.fileName;
    if (result.created()) {
        const DrillFileReader::Result read = DrillFileReader::readFile(fileName);
        const auto *content = std::get_if<DrillContent>(&read);
        if (!content || content->problems.size() != qMax<int>(*count, 0))
            std::abort();
        const int d = run->state().difficulty;
        const int largest = d >= 1 ? d : d == 0 ? 1 : -d - 1;
        for (const DrillProblem &problem : content->problems)
            if (std::abs(problem.term1) > std::max(largest, 1) ||
                std::abs(problem.term2) > std::max(largest, 1))
                std::abort();
        if (!QFile::remove(fileName))
            std::abort();
    }
    // Nothing else is left: no temporary file, no file of a refused run.
    if (!folderEntries().isEmpty())
        std::abort();
    return 0;
}

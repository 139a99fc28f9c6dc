// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A runtime folder for Qt, private to the user (QTemporaryDir makes it
// 0700, as Qt requires), removed with this object.
class RuntimeFolder : public QObject
{
public:
    explicit RuntimeFolder(const QString &templatePath) : m_folder(templatePath) {}
    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// The descriptors that Qt's start, the fonts and the two saves (a drill,
// then a PDF) take at once, with room to spare: two were seen in use
// besides the three standard ones.
constexpr int descriptorsNeeded = 8;

// The address space that Qt's start, its fonts and a small sheet take
// beyond what the command holds before, with room to spare.  With less
// (ulimit -v), Qt's plugin loader crashed, fontconfig found no Japanese face
// and the sheet ran out of memory; more than this and a sheet too large for
// what is left is told as such after the drill.
constexpr size_t spaceNeeded = size_t(32) << 20;

} // namespace

QStringList WorksheetPlatform::moduleCandidates()
{
    // Beside the command in the build tree, where it is installed otherwise,
    // and nowhere else: the loader's own search would take a file of that
    // name from LD_LIBRARY_PATH, whose empty element is the current folder.
    // Where /proc is not (macOS), none.
    const QString name = u"tkmmaker-worksheet.so"_s;
    const QString bin = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
    if (bin.isEmpty())
        return {};
    return {bin + u'/' + name, bin + QStringLiteral("/" TKM_WORKSHEET_MODULE_FROM_BIN "/") + name};
}

QString WorksheetPlatform::whyQtCannotStart()
{
    // Opened and closed again: how many more files this process may open.
    std::vector<int> opened;
    for (int i = 0; i < descriptorsNeeded; ++i) {
        const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            break;
        opened.push_back(descriptor);
    }
    const bool enough = opened.size() == descriptorsNeeded;
    for (int descriptor : opened)
        ::close(descriptor);
    if (!enough)
        return u"同時に開けるファイルの数が少なすぎるため（ulimit -n）、PDF を作成できません。"_s;
    // Reserved and given back: whether the limit leaves that much.
    void *space =
        ::mmap(nullptr, spaceNeeded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (space == MAP_FAILED)
        return u"メモリが足りないため（ulimit -v）、PDF を作成できません。"_s;
    ::munmap(space, spaceNeeded);
    return {};
}

void WorksheetPlatform::chooseQtPlatform()
{
    // The sheet goes to a file and is never shown.  X11 and Wayland would
    // need a display; the offscreen platform has the system's fonts without.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::unique_ptr<QObject> WorksheetPlatform::runtimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<RuntimeFolder>(QDir::tempPath() + u"/tkmmaker-runtime-XXXXXX"_s);
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

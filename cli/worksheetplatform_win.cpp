// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheetplatform.h"

#include "windowspath.h"

#include <QStringList>
#include <QtGlobal>

#include <windows.h>

namespace {

// The whole name of a loaded module (null: the program), at any length.
QString moduleFileName(HMODULE module)
{
    for (DWORD size = MAX_PATH;; size *= 2) {
        QString name(qsizetype(size), Qt::Uninitialized);
        const DWORD length =
            GetModuleFileNameW(module, reinterpret_cast<wchar_t *>(name.data()), size);
        if (length == 0)
            return {};
        if (length < size || size >= 32768) {
            name.truncate(qsizetype(length));
            return name;
        }
    }
}

QString folderOf(const QString &file)
{
    return file.left(qMax(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/')));
}

} // namespace

QStringList WorksheetPlatform::moduleCandidates()
{
    // Only the module beside the program, by its whole name: a bare name
    // would be looked for in the current folder and along PATH too.
    const QString program = moduleFileName(nullptr);
    if (program.isEmpty())
        return {};
    const QString module = WindowsPath::native(folderOf(program) + u"\\tkmmaker-worksheet.dll");
    // Loaded here, so that what it needs comes only from its own folder, the
    // folder of the Qt that this program runs on (the same folder once
    // installed) and the system's; QLibrary then finds it loaded already.
    // Loaded by a plain LoadLibraryW, its Qt could come from the current
    // folder or PATH.
    HMODULE qtCore = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&qVersion), &qtCore);
    const QString qt = qtCore ? folderOf(moduleFileName(qtCore)) : QString();
    const DLL_DIRECTORY_COOKIE qtFolder =
        qt.isEmpty() ? nullptr : AddDllDirectory(WindowsPath::wide(WindowsPath::native(qt)));
    const HMODULE loaded =
        LoadLibraryExW(WindowsPath::wide(module), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                           LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (qtFolder)
        RemoveDllDirectory(qtFolder);
    // One that is there but could not be loaded so is not offered to a
    // load with the usual search; one that is not there is, and is missed.
    if (!loaded && GetFileAttributesW(WindowsPath::wide(module)) != INVALID_FILE_ATTRIBUTES)
        return {};
    return {module};
}

QString WorksheetPlatform::whyQtCannotStart()
{
    // Windows has no small limit of open handles that a shell could set.
    return {};
}

void WorksheetPlatform::chooseQtPlatform()
{
    // Windows' own platform needs no display to paint a PDF.
}

std::unique_ptr<QObject> WorksheetPlatform::runtimeFolder()
{
    // Qt keeps no runtime folder of the session on Windows.
    return nullptr;
}

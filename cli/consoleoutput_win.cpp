// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A console window (cmd, PowerShell, Windows Terminal) takes UTF-16 through
// WriteConsoleW, whatever its code page.  Output redirected to a pipe or a
// file is read in the console's code page (what cmd's type and PowerShell's
// decoding of a program's output assume; 932 on Japanese Windows) or, with
// no console at all, the system's ANSI code page, with CR LF line ends.

#include "consoleoutput.h"

#include <windows.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace {

bool writeAll(HANDLE handle, const char *bytes, qsizetype size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes, DWORD(size), &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

QByteArray inCodePage(const QString &text, UINT codePage)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = int(text.size());
    const int size = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

void writeConsoleLine(ConsoleStream stream, const QString &line)
{
    const HANDLE handle =
        GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return; // a program started without standard handles

    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const QString text = line + u'\n';
        DWORD written = 0;
        WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    const UINT consoleCodePage = GetConsoleOutputCP();
    QString text = line + u'\n';
    text.replace(u"\n"_s, u"\r\n"_s);
    const QByteArray bytes = inCodePage(text, consoleCodePage != 0 ? consoleCodePage : GetACP());
    writeAll(handle, bytes.constData(), bytes.size());
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A console window (cmd, PowerShell, Windows Terminal) takes UTF-16 through
// WriteConsoleW, whatever its code page.  Output redirected to a pipe or a
// file is read in the console's code page (what cmd's type and PowerShell's
// decoding of a program's output assume; 932 on Japanese Windows) or, with
// no console at all, the system's ANSI code page, with CR LF line ends; what
// the code page lacks is escaped (inCodePage).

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

// The text in the code page.  A character that the code page lacks is shown
// as <U+00B9>, never mapped to a look-alike ("best fit"), which could be
// another file's name: COM¹.tkm is not COM1.tkm.  "<" and ">" can be in no
// Windows file name, so what is shown is never the name of another file.
QByteArray inCodePage(const QString &text, UINT codePage)
{
    if (codePage == CP_UTF8)
        return text.toUtf8(); // every character is there
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16() + i);
        char converted[8];
        BOOL lacked = FALSE;
        const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, int(units),
                                             converted, int(sizeof converted), nullptr, &lacked);
        const char32_t character =
            units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (size > 0 && !lacked)
            bytes.append(converted, size);
        else
            bytes += "<U+" +
                     QByteArray::number(quint32(character), 16).toUpper().rightJustified(4, '0') +
                     ">";
        i += units;
    }
    return bytes;
}

} // namespace

bool writeConsoleLine(ConsoleStream stream, const QString &line)
{
    const HANDLE handle =
        GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return true; // a program started without standard handles

    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const QString text = line + u'\n';
        DWORD written = 0;
        WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return true;
    }
    const UINT consoleCodePage = GetConsoleOutputCP();
    QString text = line + u'\n';
    text.replace(u"\n"_s, u"\r\n"_s);
    const QByteArray bytes = inCodePage(text, consoleCodePage != 0 ? consoleCodePage : GetACP());
    if (writeAll(handle, bytes.constData(), bytes.size()))
        return true;
    const DWORD error = GetLastError(); // the reader of a pipe may have gone away
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

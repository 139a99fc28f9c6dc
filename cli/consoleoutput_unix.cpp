// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Terminals, pipes and files all take the locale's encoding (UTF-8 in Qt's
// reading of every Unix locale) with LF line ends.

#include "consoleoutput.h"

#include <cerrno>
#include <cstdio>

bool writeConsoleLine(ConsoleStream stream, const QString &line)
{
    std::FILE *file = stream == ConsoleStream::Output ? stdout : stderr;
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size()) &&
        std::fflush(file) == 0;
    if (written || errno == EPIPE)
        return true;
    std::clearerr(file);
    return false;
}

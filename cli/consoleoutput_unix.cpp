// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Terminals, pipes and files all take the locale's encoding (UTF-8 in Qt's
// reading of every Unix locale) with LF line ends.

#include "consoleoutput.h"

#include <cstdio>

void writeConsoleLine(ConsoleStream stream, const QString &line)
{
    std::FILE *file = stream == ConsoleStream::Output ? stdout : stderr;
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandlinetext.h"

#include <QByteArray>
#include <QString>

// Converts argv to QStrings through the locale's encoding and, as a separate question, tells
// whether that conversion keeps each byte; both functions skip argv[0].
bool CommandLineText::argumentsAreText(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // A byte that cannot be decoded becomes U+FFFD, which encodes back to different bytes.
        if (QString::fromLocal8Bit(bytes).toLocal8Bit() != bytes)
            return false;
    }
    return true;
}

QStringList CommandLineText::arguments(int argc, char **argv)
{
    // As QCoreApplication decodes them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure messages for Qt's strings.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "[" << bytes.toHex(' ').toStdString() << "]";
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay visible in
// QString's own namespace.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// An empty list prints as "{ }", and a, b as { "a" "b" }.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "{";
    for (const QString &text : texts)
        *out << " \"" << text.toStdString() << "\"";
    *out << " }";
}

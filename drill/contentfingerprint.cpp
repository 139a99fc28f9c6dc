// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contentfingerprint.h"

#include "drillcontent.h"

#include <QCryptographicHash>

#include <charconv>

QString ContentFingerprint::of(const DrillContent &drill)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("tkmMaker drill 1\n");
    if (drill.kind != DrillKind::Addition) {
        // The other kinds have no two terms: their questions say what they are.
        hash.addData(QByteArray("kind " + QByteArray::number(int(drill.kind)) + '\n'));
        for (const DrillProblem &problem : drill.problems)
            hash.addData(QByteArray(problem.question.toUtf8() + ' ' +
                                    QByteArray::number(problem.praiseRow) + '\n'));
    } else {
        // Each problem as the text "term1 term2 praiseRow\n", gathered into one
        // buffer and hashed a buffer at a time: a sheet of a class set hashes
        // millions of problems, and a string for each cost more than the hash.
        char buffer[4096];
        char *end = buffer;
        constexpr int longestProblem =
            3 * 11 + 3; // three signed 32-bit numbers and their separators
        const auto put = [&end](int number, char after) {
            end = std::to_chars(end, end + 11, number).ptr;
            *end++ = after;
        };
        for (const DrillProblem &problem : drill.problems) {
            if (end + longestProblem > buffer + sizeof buffer) {
                hash.addData(QByteArrayView(buffer, end - buffer));
                end = buffer;
            }
            put(problem.term1, ' ');
            put(problem.term2, ' ');
            put(problem.praiseRow, '\n');
        }
        hash.addData(QByteArrayView(buffer, end - buffer));
    }
    const QByteArray digest = hash.result();
    quint64 bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = bits << 8 | quint8(digest[i]);
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    QString text;
    text.reserve(9);
    for (int i = 7; i >= 0; --i) {
        text += QLatin1Char(symbols[bits >> (5 * i) & 31]);
        if (i == 4)
            text += u'-';
    }
    return text;
}

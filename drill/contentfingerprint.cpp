// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contentfingerprint.h"

#include "drillcontent.h"

#include <QCryptographicHash>

#include <charconv>
#include <string>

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
        // "term1 term2 praiseRow\n" for each problem, gathered into one buffer
        // and hashed a buffer at a time.
        constexpr std::size_t chunk = 64 * 1024;
        std::string lines;
        lines.reserve(chunk + 32);
        const auto append = [&lines](int value, char after) {
            char digits[8];
            lines.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
            lines += after;
        };
        for (const DrillProblem &problem : drill.problems) {
            append(problem.term1, ' ');
            append(problem.term2, ' ');
            append(problem.praiseRow, '\n');
            if (lines.size() >= chunk) {
                hash.addData(QByteArrayView(lines.data(), qsizetype(lines.size())));
                lines.clear();
            }
        }
        hash.addData(QByteArrayView(lines.data(), qsizetype(lines.size())));
    }
    const QByteArray digest = hash.result();
    quint64 bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = bits << 8 | quint8(digest[i]);
    static constexpr char symbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    QString text;
    for (int i = 7; i >= 0; --i) {
        text += QLatin1Char(symbols[bits >> (5 * i) & 31]);
        if (i == 4)
            text += u'-';
    }
    return text;
}

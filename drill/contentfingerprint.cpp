// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contentfingerprint.h"

#include "drillcontent.h"

#include <QCryptographicHash>

QString ContentFingerprint::of(const DrillContent &drill)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("tkmMaker drill 1\n");
    // The other kinds have no two terms: their questions say what they are.
    if (drill.kind != DrillKind::Addition)
        hash.addData(QByteArray("kind " + QByteArray::number(int(drill.kind)) + '\n'));
    for (const DrillProblem &problem : drill.problems)
        hash.addData(drill.kind == DrillKind::Addition
                         ? QByteArray(QByteArray::number(problem.term1) + ' ' +
                                      QByteArray::number(problem.term2) + ' ' +
                                      QByteArray::number(problem.praiseRow) + '\n')
                         : QByteArray(problem.question.toUtf8() + ' ' +
                                      QByteArray::number(problem.praiseRow) + '\n'));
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

// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "practicecode.h"

#include <qrencode.h>

#include <memory>

std::optional<PracticeCode> PracticeCode::of(const QString &text)
{
    // Level M: a sheet folded or smudged on a corner is still read.
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!encoded)
        return std::nullopt;
    PracticeCode code;
    code.size = encoded->width;
    code.dark.resize(std::size_t(code.size) * std::size_t(code.size));
    for (std::size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = (encoded->data[i] & 1) != 0;
    return code;
}

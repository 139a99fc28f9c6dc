// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What came of writing a worksheet's PDF to its sink: only a Written one is
// a whole PDF, which the sink may put in place.
enum class PdfOutcome {
    Written,
    Stopped,    // by its progress: the teacher stopped it
    TooLarge,   // more bytes than a PDF may have (PdfSize::largest)
    SinkFailed, // the sink refused bytes: the disk, most likely
    NotPainted, // Qt could not paint it
};

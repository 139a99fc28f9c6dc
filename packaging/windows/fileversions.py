# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The file version of each Windows binary named, as the MSI's File table
holds it: "PATH<TAB>A.B.C.D" for each one that has version data (its
VS_FIXEDFILEINFO), nothing for one that has none.

    python3 fileversions.py FILE...
"""
import struct
import sys

SIGNATURE = struct.pack("<I", 0xFEEF04BD)

for path in sys.argv[1:]:
    data = open(path, "rb").read()
    at = data.find(SIGNATURE)
    # The fixed part follows the version block's key, "VS_VERSION_INFO".
    while at >= 0 and "VS_VERSION_INFO".encode("utf-16-le") not in data[max(0, at - 40):at]:
        at = data.find(SIGNATURE, at + 4)
    if at < 0:
        continue
    ms, ls = struct.unpack_from("<II", data, at + 8)
    print(f"{path}\t{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")

# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives NSIS's uninstaller its own version texts.  makensis writes the
installer's version data into the uninstaller too; this rewrites texts of
that data in place, in the uninstaller that makensis hands to
!uninstfinalize, and then NSIS's own check sum of the file (a CRC-32 of all
but its first 512 bytes, which the stub checks at every start):

    python3 uninstaller-version.py UNINSTALL.exe KEY=TEXT...

The rewritten data must fit where the old was (the uninstaller's texts are
shorter than the installer's file name); it fails otherwise.
"""
import struct
import sys
import zlib

# NSIS's first header: flags, then this signature, at a 512-byte boundary.
NSIS_SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def align(offset):
    return (offset + 3) & ~3


def parse(data, at):
    """A version block at `at`: (key, type, value, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    offset = align(key_end + 2)
    size = value_length * 2 if kind == 1 else value_length
    value = data[offset:offset + size]
    offset = align(offset + size)
    children = []
    while offset < end:
        child = parse(data, offset)
        children.append(child[:4])
        offset = align(child[4])
    return key, kind, value, children, end


def serialize(block):
    key, kind, value, children = block
    out = bytearray(6) + (key + "\0").encode("utf-16-le")
    out += b"\0" * (align(len(out)) - len(out))
    out += value
    for child in children:
        out += b"\0" * (align(len(out)) - len(out))
        out += serialize(child)
    value_length = len(value) // 2 if kind == 1 else len(value)
    struct.pack_into("<HHH", out, 0, len(out), value_length, kind)
    return bytes(out)


def replace(block, texts):
    key, kind, value, children = block
    if kind == 1 and key in texts and not children:
        value = (texts[key] + "\0").encode("utf-16-le")
    return key, kind, value, [replace(child, texts) for child in children]


def version_entry(data):
    """The file offsets of the version data and of its size in the PE file."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size

    def offset_of(rva):
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise SystemExit("uninstaller-version: an address outside the sections")

    root = offset_of(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, directory + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", data, directory + 16 + 8 * i)

    directory = root
    for level in range(3):
        for name, target in entries(directory):
            if level > 0 or name == 16:  # RT_VERSION, then its first name and language
                break
        else:
            raise SystemExit("uninstaller-version: no version data")
        if level < 2:
            directory = root + (target & 0x7FFFFFFF)
    entry = root + target
    rva, size = struct.unpack_from("<II", data, entry)
    return offset_of(rva), size, entry + 4


def nsis_crc_position(data):
    """Where the stub keeps the CRC of the file, checked against the data."""
    at = data.find(NSIS_SIGNATURE)
    while at >= 0 and (at - 4) % 512:
        at = data.find(NSIS_SIGNATURE, at + 1)
    if at < 0:
        raise SystemExit("uninstaller-version: no NSIS header")
    length = struct.unpack_from("<i", data, at - 4 + 24)[0]
    position = at - 4 + length - 4
    if struct.unpack_from("<I", data, position)[0] != zlib.crc32(data[512:position]):
        raise SystemExit("uninstaller-version: NSIS's check sum is not where it is looked for")
    return position


def main():
    path = sys.argv[1]
    texts = dict(argument.split("=", 1) for argument in sys.argv[2:])
    data = bytearray(open(path, "rb").read())
    crc_at = nsis_crc_position(data)
    offset, size, size_at = version_entry(data)
    block = parse(data, offset)[:4]
    new = serialize(replace(block, texts))
    if len(new) > size:
        raise SystemExit(f"uninstaller-version: the texts need {len(new)} bytes, {size} are there")
    data[offset:offset + size] = new + b"\0" * (size - len(new))
    struct.pack_into("<I", data, size_at, len(new))
    struct.pack_into("<I", data, crc_at, zlib.crc32(data[512:crc_at]))
    open(path, "wb").write(data)


main()

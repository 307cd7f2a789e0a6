#!/usr/bin/env python3
"""Writes a small TrueType font for the tests: make-font.py OUT [FAMILY]. Every printable
character of ASCII and Latin-1 is a solid block, 500 x 700 units of a 1000-unit em, so that
words drawn in it are told apart from any system font by their pixels alone."""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def cmap_format4(codes):
    # Segments of consecutive codes, each mapped by a delta to consecutive glyphs 1 ...
    segments, start = [], None
    for i, code in enumerate(codes):
        if start is None:
            start, first = code, i + 1
        if i + 1 == len(codes) or codes[i + 1] != code + 1:
            segments.append((start, code, first))
            start = None
    segments.append((0xFFFF, 0xFFFF, None))
    n = len(segments)
    ends = b"".join(struct.pack(">H", e) for _, e, _ in segments)
    starts = b"".join(struct.pack(">H", s) for s, _, _ in segments)
    deltas = b"".join(struct.pack(">h", 1 if g is None else ((g - s + 0x8000) % 0x10000) - 0x8000)
                      for s, _, g in segments)
    offsets = b"\0\0" * n
    search = 2 * (1 << (n.bit_length() - 1))
    body = (struct.pack(">HHHH", 2 * n, search, (n.bit_length() - 1), 2 * n - search) + ends +
            b"\0\0" + starts + deltas + offsets)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def name_table(family):
    names = {1: family, 2: "Regular", 3: family + " Test", 4: family, 6: family.replace(" ", "")}
    records, strings = [], b""
    for platform, encoding, language, codec in ((1, 0, 0, "latin-1"), (3, 1, 0x409, "utf-16-be")):
        for nid, text in sorted(names.items()):
            data = text.encode(codec)
            records.append(struct.pack(">HHHHHH", platform, encoding, language, nid, len(data),
                                       len(strings)))
            strings += data
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def main():
    out = sys.argv[1]
    family = sys.argv[2] if len(sys.argv) > 2 else "OC Blocks"
    codes = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
    glyphs = [b""]  # .notdef: empty
    for code in codes:
        if code in (0x20, 0xA0):
            glyphs.append(b"")
            continue
        # One contour, four on-curve points: (50,0) (50,700) (550,700) (550,0).
        g = struct.pack(">hhhhh", 1, 50, 0, 550, 700) + struct.pack(">HH", 3, 0)
        g += bytes([1, 1, 1, 1]) + struct.pack(">hhhh", 50, 0, 500, 0) + struct.pack(">hhhh", 0, 700, 0, -700)
        glyphs.append(g + b"\0" * (len(g) % 2))
    loca, glyf = [], b""
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g
    loca.append(len(glyf) // 2)
    count = len(glyphs)
    tables = {
        b"cmap": cmap_format4(codes),
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                             1000, 0, 0, 0, 0, 600, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh" + "Hhhh" + "hhh" + "hhhhh" + "H", 0x00010000, 800, -200, 0,
                             600, 0, 50, 550, 1, 0, 0, 0, 0, 0, 0, 0, count),
        b"hmtx": b"".join(struct.pack(">Hh", 600, 50) for _ in range(count)),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0,
                             0, 0, 0),
        b"name": name_table(family),
        b"OS/2": struct.pack(">HhHHH" + "h" * 10 + "h" + "10s" + "IIII" + "4s" + "HHH" + "hhhHH" + "II",
                             1, 600, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0,
                             bytes(10), 3, 0, 0, 0, b"OCTS", 0x40, 0x20, 0xFF, 800, -200, 0, 800,
                             200, 1, 0),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tags = sorted(tables)
    n = len(tags)
    search = 16 * (1 << (n.bit_length() - 1))
    offset = 12 + 16 * n
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = struct.pack(">IHHHH", 0x00010000, n, search, n.bit_length() - 1, 16 * n - search) + directory + body
    # head's checkSumAdjustment makes the whole font sum to 0xB1B0AFBA.
    at = 12 + 16 * n + body.index(tables[b"head"]) + 8
    adjust = (0xB1B0AFBA - checksum(font)) & 0xFFFFFFFF
    font = font[:at] + struct.pack(">I", adjust) + font[at + 4:]
    with open(out, "wb") as f:
        f.write(font)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Prints every name of an ISO image's Joliet tree, one path a line, as Windows reads it: from
the Joliet directory records themselves (UCS-2, version suffix ";1" dropped)."""
import struct
import sys

SECTOR = 2048


def main(path):
    image = open(path, 'rb').read()
    root = None
    for sector in range(16, 64):
        d = image[sector * SECTOR:(sector + 1) * SECTOR]
        if d[1:6] != b'CD001':
            break
        # The supplementary descriptor with a Joliet escape sequence (%/@, %/C or %/E).
        if d[0] == 2 and d[88:91] in (b'%/@', b'%/C', b'%/E'):
            root = d[156:156 + 34]
    if root is None:
        sys.exit('no Joliet descriptor')
    walk(image, root, '')


def walk(image, record, prefix):
    extent, = struct.unpack_from('<I', record, 2)
    size, = struct.unpack_from('<I', record, 10)
    data = image[extent * SECTOR:extent * SECTOR + size]
    at = 0
    while at < len(data):
        length = data[at]
        if length == 0:
            at = (at // SECTOR + 1) * SECTOR  # records never cross a sector
            continue
        entry = data[at:at + length]
        name_length = entry[32]
        raw = entry[33:33 + name_length]
        at += length
        if raw in (b'\x00', b'\x01'):
            continue  # . and ..
        name = raw.decode('utf-16-be')
        if name.endswith(';1'):
            name = name[:-2]
        print(prefix + name)
        if entry[25] & 2:
            walk(image, entry, prefix + name + '/')


main(sys.argv[1])

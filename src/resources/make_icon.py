#!/usr/bin/env python3
"""Draws install.ico: a silver disc with a green start arrow, 16x16 and 32x32, 32 bits."""
import math
import struct
import sys


def pixel(x, y, size):
    c = (size - 1) / 2.0
    r = math.hypot(x - c, y - c) / (size / 2.0)
    if r > 0.97:
        return (0, 0, 0, 0)
    if r < 0.14:
        return (0, 0, 0, 0)  # the hole
    # The arrow: a triangle pointing right.
    u, v = (x - c) / size, (y - c) / size
    if -0.17 < u < 0.24 and abs(v) < (0.24 - u) * 0.8 and r > 0.2:
        return (40, 170, 60, 255)
    shade = int(170 + 60 * (1 - r))
    return (shade, shade, min(255, shade + 20), 255)


def image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            rows.append(struct.pack('<BBBB', b, g, r, a))
    xor = b''.join(rows)
    mask_row = ((size + 31) // 32) * 4
    andmask = bytes(mask_row * size)  # alpha carries the shape
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(andmask), 0, 0, 0, 0)
    return header + xor + andmask


def main(path):
    sizes = [16, 32]
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'install.ico')

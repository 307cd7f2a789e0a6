#!/usr/bin/env python3
"""Draws the demo disc's pictures: a 400 x 300 background and the fifteen button pictures
(normal, highlighted, clicked), a MANUAL button of the publisher's own, and the German pack's
EXIT button, as PNG files, with nothing but the standard library."""
import struct
import sys
import zlib
from pathlib import Path

# A 5 x 7 pixel font for the labels.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    ' ': ["00000"] * 7,
}


def png(width, height, pixels, channels=3):
    """A PNG of red, green, blue (and alpha, with channels=4) for each pixel."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    step = width * channels
    rows = b''.join(b'\x00' + bytes(pixels[y * step:(y + 1) * step]) for y in range(height))
    kind = 6 if channels == 4 else 2
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, kind, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def png_rgba(width, height, pixels):
    return png(width, height, pixels, 4)


def round_button(state, width=110, height=22):
    """A face with round ends and a soft shadow below, and no words: the menu writes them."""
    face, _ = STATES[state]
    radius = (height - 3) / 2
    pixels = []
    for y in range(height):
        for x in range(width):
            # Distance outside the rounded body (its ends half circles), on a 4 x 4 grid per
            # pixel, gives the edge's coverage.
            inside = 0
            shadow = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    for dy, counter in ((0, 'body'), (2, 'shadow')):
                        cx = min(max(px, radius), width - radius)
                        cy = radius + dy
                        if (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2:
                            if counter == 'body':
                                inside += 1
                            else:
                                shadow += 1
            if inside:
                a = inside * 255 // 16
                light = 1 + 0.35 * (1 - y / height)
                pixels += [min(255, int(c * light)) for c in face] + [a]
            elif shadow:
                pixels += [0, 0, 0, shadow * 90 // 16]
            else:
                pixels += [0, 0, 0, 0]
    return png_rgba(width, height, pixels)


def canvas(width, height, color):
    return [c for _ in range(width * height) for c in color]


def put(pixels, width, x, y, color):
    at = (y * width + x) * 3
    pixels[at:at + 3] = color


def text(pixels, width, x, y, label, color, scale=1):
    for i, ch in enumerate(label):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            put(pixels, width, x + (i * 6 + col) * scale + dx, y + row * scale + dy, color)


def background(width=400, height=300):
    pixels = []
    for y in range(height):
        for x in range(width):
            # Night sky fading into a dark sea.
            t = y / height
            pixels += [int(20 + 30 * t), int(30 + 60 * t), int(80 + 90 * t)]
    for i in range(60):  # stars
        x, y = (i * 97) % (width - 2), (i * 53) % 120
        put(pixels, width, x, y, [255, 255, 220])
    text(pixels, width, 24, 40, "DEMO QUEST", [255, 230, 120], 3)
    return png(width, height, pixels)


BUTTONS = [("gamestart", "START"), ("gameinst", "INSTALL"), ("directX", "DIRECTX"),
           ("uninst", "UNINSTALL"), ("exit", "EXIT")]
STATES = {1: ([40, 70, 140], [220, 230, 255]),   # normal
          2: ([250, 200, 60], [40, 30, 0]),      # highlighted
          3: ([200, 60, 60], [255, 255, 255])}   # clicked


def button(label, state, width=110, height=22):
    face, ink = STATES[state]
    pixels = canvas(width, height, face)
    for x in range(width):
        put(pixels, width, x, 0, [255, 255, 255])
        put(pixels, width, x, height - 1, [0, 0, 0])
    for y in range(height):
        put(pixels, width, 0, y, [255, 255, 255])
        put(pixels, width, width - 1, y, [0, 0, 0])
    text(pixels, width, (width - len(label) * 6) // 2, 8, label, ink)
    return png(width, height, pixels)


def main(folder, german):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    (out / "back.png").write_bytes(background())
    for name, label in BUTTONS:
        for state in (1, 2, 3):
            (out / f"{name}_0{state}.png").write_bytes(button(label, state))
    # The publisher's own buttons: the manual, and the add-on of the collection (install, play).
    for state in (1, 2, 3):
        (out / f"manual_0{state}.png").write_bytes(button("MANUAL", state))
        (out / f"addon_0{state}.png").write_bytes(button("ADD ON", state))
        (out / f"playaddon_0{state}.png").write_bytes(button("PLAY ADD ON", state))
    # The German pack's own EXIT button.
    ende = Path(german)
    ende.mkdir(parents=True, exist_ok=True)
    for state in (1, 2, 3):
        (ende / f"exit_0{state}.png").write_bytes(button("ENDE", state))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures", sys.argv[2] if len(sys.argv) > 2 else "lang/de")

#!/usr/bin/env python3
"""Draws the Trellon mark (a white T on a rounded blue tile with a green dot) into a Windows icon file holding
32-bit images of 16, 24, 32, 48, 64, 128 and 256 pixels square."""
import struct
import sys

SIZES = (16, 24, 32, 48, 64, 128, 256)
BLUE = (0x00, 0x88, 0xFE)
GREEN = (0x16, 0xC6, 0x0C)
WHITE = (0xFF, 0xFF, 0xFF)
SAMPLES = 4  # per axis, for smooth edges


def shade(u, v):
    """Colour and coverage of the mark at (u, v) in the unit square, or None outside it."""
    radius = 0.22
    cx = min(max(u, radius), 1 - radius)
    cy = min(max(v, radius), 1 - radius)
    if (u - cx) ** 2 + (v - cy) ** 2 > radius ** 2:
        return None
    if (u - 0.74) ** 2 + (v - 0.74) ** 2 < 0.09 ** 2:
        return GREEN
    bar = 0.22 <= u <= 0.78 and 0.24 <= v <= 0.38
    stem = 0.42 <= u <= 0.58 and 0.24 <= v <= 0.80
    return WHITE if bar or stem else BLUE


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up, as bitmaps are stored
        row = bytearray()
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shade((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes((b // a, g // a, r // a, 255 * a // n)) if a else bytes(4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # alpha carries the shape; the AND mask stays clear
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def main(path):
    images = [image(s) for s in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Writes the program's icon: the brand blue rounded square with a white quill stroke, at the
seven sizes Windows asks for, each stored as PNG inside one .ico file (standard library only)."""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 48, 64, 256)
BLUE = (0x2F, 0x6F, 0xED)


def coverage(size, x, y):
    """How much of pixel (x, y) the rounded square covers and whether the stroke covers it,
    sampled 4 x 4 times."""
    radius = size * 0.22
    fill = stroke = 0
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / size
            py = (y + (sy + 0.5) / 4) / size
            # rounded square
            cx = min(max(px * size, radius), size - radius)
            cy = min(max(py * size, radius), size - radius)
            inside = (px * size - cx) ** 2 + (py * size - cy) ** 2 <= radius * radius
            if not inside:
                continue
            fill += 1
            # a slanted quill: a band from the lower left to the upper right, narrowing to a tip
            t = (px + (1 - py)) / 2
            d = abs((px - (1 - py))) / 1.4142
            width = 0.02 + 0.11 * max(0.0, min(1.0, (t - 0.22) / 0.6))
            if 0.22 <= t <= 0.86 and d <= width:
                stroke += 1
    return fill / 16, stroke / 16


def png(size):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            fill, stroke = coverage(size, x, y)
            if fill == 0:
                row += bytes((0, 0, 0, 0))
                continue
            share = stroke / fill
            colour = [round(c * (1 - share) + 255 * share) for c in BLUE]
            row += bytes((*colour, round(255 * fill)))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(out):
    images = [png(s) for s in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])

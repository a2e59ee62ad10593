#!/usr/bin/env python3
"""Draws the language flags of the options dialog (48 x 32, RGB PNG) into resources/pictures.

The flags are our own pictures: plain stripes and crosses in the countries' colours,
each pixel the area-weighted mix of the shapes that cover it, so that an edge between
pixels is blended as a painter with antialiasing would draw it. Standard library only.
Run: python3 tools/flags.py [LANGUAGE ...]  (all flags without arguments)
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 48, 32
STEPS = 8  # samples per pixel and axis

WHITE = (255, 255, 255)


def stripes(colours, vertical):
    n = len(colours)
    def colour(x, y):
        t = x / WIDTH if vertical else y / HEIGHT
        return colours[min(int(t * n), n - 1)]
    return colour


def nordic_cross(field, cross, widths, heights):
    """widths and heights: the flag's parts left/centre/right and top/centre/bottom."""
    x0 = widths[0] / sum(widths) * WIDTH
    x1 = (widths[0] + widths[1]) / sum(widths) * WIDTH
    y0 = heights[0] / sum(heights) * HEIGHT
    y1 = (heights[0] + heights[1]) / sum(heights) * HEIGHT
    def colour(x, y):
        return cross if x0 <= x < x1 or y0 <= y < y1 else field
    return colour


FLAGS = {
    "fr": stripes([(0, 85, 164), WHITE, (239, 65, 53)], vertical=True),
    "it": stripes([(0, 146, 70), WHITE, (206, 43, 55)], vertical=True),
    "nl": stripes([(174, 28, 40), WHITE, (33, 70, 139)], vertical=False),
    "sv": nordic_cross((0, 106, 167), (254, 204, 0), (5, 2, 9), (4, 2, 4)),
    "da": nordic_cross((200, 16, 46), WHITE, (12, 4, 21), (12, 4, 12)),
}


def render(colour):
    rows = []
    for py in range(HEIGHT):
        row = bytearray([0])  # filter type None
        for px in range(WIDTH):
            total = [0, 0, 0]
            for sy in range(STEPS):
                for sx in range(STEPS):
                    c = colour(px + (sx + 0.5) / STEPS, py + (sy + 0.5) / STEPS)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(round(t / STEPS / STEPS) for t in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main(languages):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
    for language in languages or sorted(FLAGS):
        with open(os.path.join(folder, language + ".png"), "wb") as out:
            out.write(png(render(FLAGS[language])))


if __name__ == "__main__":
    main(sys.argv[1:])

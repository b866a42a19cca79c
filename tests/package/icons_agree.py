# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

"""Checks that a bitmap icon and the scalable icon rendered at its size show
the same picture. Anti-aliasing differs a little between the two renderers,
so a pixel counts as different only when a channel is off by more than a
quarter of its range, and a few such pixels along the edges are allowed.

Usage: icons_agree.py BITMAP.png RENDERED.png
"""

import struct
import sys
import zlib

STEP = 64
SHARE = 0.01


def read_png(path):
    """Decodes an 8-bit RGBA or grey-and-alpha PNG into rows of RGBA tuples."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, compressed = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            compressed += body
    channels = {6: 4, 4: 2}.get(colour_type)
    if depth != 8 or interlace or channels is None:
        raise ValueError("%s is not an 8-bit RGBA or grey-and-alpha PNG" % path)
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - up_left
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - up_left), 2, up_left))[2]
                line[i] = (line[i] + near) & 255
        previous = line
        if channels == 2:
            rows.append([(g, g, g, a) for g, a in zip(line[0::2], line[1::2])])
        else:
            rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
    return width, height, rows


def main():
    bitmap, rendered = (read_png(path) for path in sys.argv[1:3])
    if bitmap[:2] != rendered[:2]:
        print("sizes differ: %dx%d and %dx%d" % (bitmap[:2] + rendered[:2]))
        return 1
    different = 0
    for row_a, row_b in zip(bitmap[2], rendered[2]):
        for a, b in zip(row_a, row_b):
            # Colour counts as far as the pixel is covered, so that the colour
            # of a transparent pixel does not matter.
            coverage = max(a[3], b[3]) / 255
            colour = max(abs(x - y) for x, y in zip(a[:3], b[:3])) * coverage
            if max(colour, abs(a[3] - b[3])) > STEP:
                different += 1
    share = different / (bitmap[0] * bitmap[1])
    print("%.1f %% of the pixels differ" % (100 * share))
    return 0 if share <= SHARE else 1

if __name__ == "__main__":
    sys.exit(main())

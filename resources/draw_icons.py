#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

"""Draws the tool bar icons into resources/png, at their size and at the
higher densities of scaled screens (Name@2x.png, as Qt looks for them), and
the application icon, at every size and as SVG, into resources/icons.

Each icon is a coverage function over the image plane, sampled 8 x 8 times per
pixel for soft edges, and written as an 8-bit grey-plus-alpha PNG: black ink
whose alpha is the coverage, on a transparent background. Only the standard
library is used, so anyone can redraw the icons with a plain python3.
"""

import math
import os
import struct
import zlib

SAMPLES = 8


def save_png(path, width, height, colour_type, rows):
    """Writes rows of raw pixel bytes as a PNG: colour type 4 is grey and alpha, 6 is RGBA."""
    data = bytearray()
    for row in rows:
        data.append(0)
        data += row

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(data), 9)))
        out.write(chunk(b"IEND", b""))


def write_png(path, width, height, alpha):
    save_png(path, width, height, 4, [b"".join(bytes((0, a)) for a in row) for row in alpha])


def write_rgba_png(path, size, pixels):
    save_png(path, size, size, 6, [b"".join(bytes(rgba) for rgba in row) for row in pixels])


def render_layers(size, layers, samples=4):
    """Paints (coverage function, colour) layers over each other on a unit square."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = None
                    for inside, rgb in layers:
                        if inside(x, y):
                            colour = rgb
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = samples * samples
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


class RoundedBox:
    """A filled rectangle with round corners, in the unit square."""

    def __init__(self, left, top, right, bottom, radius):
        self.left, self.top, self.right, self.bottom, self.radius = left, top, right, bottom, radius

    def inside(self, x, y):
        r = self.radius
        cx = min(max(x, self.left + r), self.right - r)
        cy = min(max(y, self.top + r), self.bottom - r)
        return math.hypot(x - cx, y - cy) <= r

    def svg(self, fill):
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
            svg_number(self.left), svg_number(self.top), svg_number(self.right - self.left),
            svg_number(self.bottom - self.top), svg_number(self.radius), fill)


class Frame:
    """The band between an outer and an inner rectangle."""

    def __init__(self, outer, inner):
        self.outer, self.inner = outer, inner

    def inside(self, x, y):
        def within(box):
            return box[0] <= x <= box[2] and box[1] <= y <= box[3]

        return within(self.outer) and not within(self.inner)

    def svg(self, fill):
        def outline(box):
            left, top, right, bottom = (svg_number(v) for v in box)
            return "M%s %sH%sV%sH%sZ" % (left, top, right, bottom, left)

        return '<path d="%s%s" fill="%s" fill-rule="evenodd"/>' % (
            outline(self.outer), outline(self.inner), fill)


class Oval:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def inside(self, x, y):
        return ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2 <= 1

    def svg(self, fill):
        return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            svg_number(self.cx), svg_number(self.cy), svg_number(self.rx), svg_number(self.ry), fill)


class Stroke:
    """A straight stroke with round ends, as a pen of the given width draws it."""

    def __init__(self, ax, ay, bx, by, width):
        self.ax, self.ay, self.bx, self.by, self.width = ax, ay, bx, by, width

    def inside(self, x, y):
        return segment_distance(x, y, self.ax, self.ay, self.bx, self.by) <= self.width / 2

    def svg(self, fill):
        return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"'
                ' stroke-linecap="round"/>') % (
            svg_number(self.ax), svg_number(self.ay), svg_number(self.bx), svg_number(self.by),
            fill, svg_number(self.width))


# The application icon, a white drawing board with a blue rectangle, a red
# ellipse and a stroke, as shapes in the unit square painted in this order.
# Every size of the icon, bitmap and scalable, is drawn from this one table.
APPLICATION_ICON = [
    (RoundedBox(0.04, 0.04, 0.96, 0.96, 0.12), (40, 40, 48)),
    (RoundedBox(0.1, 0.1, 0.9, 0.9, 0.08), (255, 255, 255)),
    (Oval(0.6, 0.62, 0.24, 0.18), (226, 60, 50)),
    (Frame((0.18, 0.2, 0.62, 0.56), (0.24, 0.26, 0.56, 0.5)), (40, 100, 220)),
    (Stroke(0.2, 0.82, 0.82, 0.26, 0.07), (30, 30, 30)),
]
APPLICATION_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SVG_SIZE = 100


def svg_number(unit):
    """A length in the unit square as an SVG user unit, without needless digits."""
    return ("%.2f" % (unit * SVG_SIZE)).rstrip("0").rstrip(".")


# REUSE-IgnoreStart
SVG_HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-FileCopyrightText: 2026 The Mirvale developers -->
<!-- SPDX-License-Identifier: MIT -->
<!-- Drawn by resources/draw_icons.py. -->
"""
# REUSE-IgnoreEnd


def write_svg(path, layers):
    with open(path, "w", encoding="utf-8") as out:
        out.write(SVG_HEADER)
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256"'
                  ' viewBox="0 0 %d %d">\n' % (SVG_SIZE, SVG_SIZE))
        for shape, rgb in layers:
            out.write("  %s\n" % shape.svg("#%02x%02x%02x" % rgb))
        out.write("</svg>\n")


def render(width, height, inside, scale=1):
    """Samples a shape drawn in icon pixels onto an image scale times as dense."""
    alpha = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside((px + (sx + 0.5) / SAMPLES) / scale,
                              (py + (sy + 0.5) / SAMPLES) / scale):
                        hits += 1
            row.append(round(255 * hits / (SAMPLES * SAMPLES)))
        alpha.append(row)
    return alpha


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def angle_of(x, y, cx, cy):
    """Angle in degrees, counter-clockwise from the positive x axis, y pointing up."""
    return math.degrees(math.atan2(cy - y, x - cx)) % 360


def in_arc(x, y, cx, cy, r_in, r_out, start, sweep):
    """A ring segment starting at angle start and running sweep degrees clockwise."""
    if not r_in <= math.hypot(x - cx, y - cy) <= r_out:
        return False
    return (start - angle_of(x, y, cx, cy)) % 360 <= sweep


def on_circle(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def arrow_head(cx, cy, r, degrees, clockwise, size):
    """A triangle at the given point of a circle, pointing along the circle."""
    tip_x, tip_y = on_circle(cx, cy, r, degrees)
    a = math.radians(degrees)
    tangent = (math.sin(a), math.cos(a)) if clockwise else (-math.sin(a), -math.cos(a))
    normal = (math.cos(a), -math.sin(a))
    base_x, base_y = tip_x - tangent[0] * size, tip_y - tangent[1] * size
    half = size * 0.9
    return ((tip_x + tangent[0] * size * 0.4, tip_y + tangent[1] * size * 0.4),
            (base_x + normal[0] * half, base_y + normal[1] * half),
            (base_x - normal[0] * half, base_y - normal[1] * half))


def line(x, y):
    return segment_distance(x, y, 3, 21, 21, 3) <= 0.9


def rect(x, y):
    return x < 1 or x > 23 or y < 1 or y > 15


def rounded_rect(x, y):
    if not (0 <= x <= 24 and 1 <= y <= 23):
        return False
    r = 3.0
    cx = min(max(x, r), 24 - r)
    cy = min(max(y, 1 + r), 23 - r)
    return math.hypot(x - cx, y - cy) <= r


def ellipse(x, y):
    return 9 <= math.hypot(x - 12, y - 12) <= 12


def point(x, y):
    return 10 <= math.hypot(x - 12, y - 12) <= 12 or (11 <= x <= 13 and 11 <= y <= 13)


def undo(x, y):
    cx, cy, r = 13, 12, 8
    if in_arc(x, y, cx, cy, r - 1.6, r + 1.6, 90, 180):
        return True
    # A short lead-in from the top of the arc towards the head at the upper left.
    if 4 <= x <= 13 and cy - r - 1.6 <= y <= cy - r + 1.6:
        return True
    return in_triangle(x, y, (0.5, cy - r), (6, cy - r - 5), (6, cy - r + 5))


def clear(x, y):
    cx, cy, r = 12, 12, 8
    for start in (100, 340, 220):
        if in_arc(x, y, cx, cy, r - 1.8, r + 1.8, start, 85):
            return True
        if in_triangle(x, y, *arrow_head(cx, cy, r, start - 85, True, 4)):
            return True
    return False


ICONS = [
    ("Line.png", 24, 24, line),
    ("Rect.png", 24, 16, rect),
    ("ElRect.png", 24, 24, rounded_rect),
    ("El.png", 24, 24, ellipse),
    ("Point.png", 24, 24, point),
    ("Undo.png", 24, 24, undo),
    ("clear.png", 24, 24, clear),
]
# The densities beyond the first that the tool bar icons are drawn for. Qt
# shrinks the nearest larger one to a fractional scale, which stays sharper
# than a smaller one stretched.
ICON_SCALES = (2,)


def main():
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "png")
    os.makedirs(target, exist_ok=True)
    for name, width, height, shape in ICONS:
        write_png(os.path.join(target, name), width, height, render(width, height, shape))
        stem, extension = os.path.splitext(name)
        for scale in ICON_SCALES:
            write_png(os.path.join(target, "%s@%dx%s" % (stem, scale, extension)),
                      width * scale, height * scale,
                      render(width * scale, height * scale, shape, scale))
    apps = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(apps, exist_ok=True)
    layers = [(shape.inside, rgb) for shape, rgb in APPLICATION_ICON]
    for size in APPLICATION_ICON_SIZES:
        write_rgba_png(os.path.join(apps, "mirvale-%d.png" % size), size, render_layers(size, layers))
    write_svg(os.path.join(apps, "mirvale.svg"), APPLICATION_ICON)


if __name__ == "__main__":
    main()

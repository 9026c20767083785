#!/usr/bin/env python3
"""Draws the main window's pictures, the product mark and the hand cursor into main/res/.

Standard library only: shapes are tested at 4 x 4 points per pixel and the result is written as
BMP, ICO and CUR bytes by hand. Every run writes the same bytes, so the files can stay in the
repository and the build never needs Python.
Usage: tools/make_art.py [output folder] [--sheet docs/art-sheet.png]

Icons are drawn on a 16-unit grid: one unit is one pixel on the navigation buttons and two on the
page headers, so edges fall on whole pixels at both sizes. Pictures shown over a mask colour
(navigation, state) keep hard edges, since a blended edge pixel would show the mask colour's tint.
"""

import argparse
import math
import os
import struct
import subprocess
import tempfile

SAMPLES = 4  # per pixel side

# The product's palette: deep teal with warm amber highlights.
TEAL_DARK = (14, 82, 80)
TEAL = (22, 124, 114)
TEAL_LIGHT = (118, 190, 176)
MINT = (206, 236, 226)
AMBER = (238, 164, 44)
AMBER_DARK = (176, 108, 26)
PAPER = (252, 252, 246)
INK = (46, 66, 68)
GREEN = (58, 160, 74)
GREEN_LIGHT = (150, 214, 150)
RED = (204, 50, 44)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# Colours the window paints around the pictures.
HEADER_BAND = (255, 255, 225)
BUTTON_FACE = (212, 208, 200)
LOGO_LINE = (64, 64, 64)
LOGO_FILL = (235, 248, 161)
NAV_MASK = (255, 0, 0)
STATE_MASK = (0, 0, 255)


# --- Shapes: an inside test in pixel coordinates and the box that holds it.


class Shape:
    def __init__(self, inside, box):
        self.inside = inside
        self.box = box

    def __or__(self, other):
        a, b = self.box, other.box
        box = (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))
        return Shape(lambda x, y: self.inside(x, y) or other.inside(x, y), box)

    def __and__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and other.inside(x, y), self.box)

    def __sub__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and not other.inside(x, y), self.box)


class Pen:
    """Makes shapes from unit coordinates: pixel = origin + unit * scale."""

    def __init__(self, ox=0.0, oy=0.0, scale=1.0):
        self.ox, self.oy, self.s = ox, oy, scale
        self.px = 1.0 / scale  # one pixel in units

    def _box(self, x0, y0, x1, y1):
        return (self.ox + x0 * self.s, self.oy + y0 * self.s,
                self.ox + x1 * self.s, self.oy + y1 * self.s)

    def _unit(self, x, y):
        return (x - self.ox) / self.s, (y - self.oy) / self.s

    def rect(self, x0, y0, x1, y1):
        def inside(x, y):
            u, v = self._unit(x, y)
            return x0 <= u < x1 and y0 <= v < y1
        return Shape(inside, self._box(x0, y0, x1, y1))

    def rrect(self, x0, y0, x1, y1, r):
        def inside(x, y):
            u, v = self._unit(x, y)
            if not (x0 <= u < x1 and y0 <= v < y1):
                return False
            du = max(x0 + r - u, 0.0, u - (x1 - r))
            dv = max(y0 + r - v, 0.0, v - (y1 - r))
            return du * du + dv * dv <= r * r
        return Shape(inside, self._box(x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry):
        def inside(x, y):
            u, v = self._unit(x, y)
            return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0
        return Shape(inside, self._box(cx - rx, cy - ry, cx + rx, cy + ry))

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def arc(self, cx, cy, r, width, start=0.0, sweep=360.0):
        """A ring of centre radius r; angles in degrees, clockwise on screen from 3 o'clock."""
        half = width / 2.0

        def inside(x, y):
            u, v = self._unit(x, y)
            d = math.hypot(u - cx, v - cy)
            if abs(d - r) > half:
                return False
            if sweep >= 360.0:
                return True
            a = math.degrees(math.atan2(v - cy, u - cx))
            return (a - start) % 360.0 <= sweep
        reach = r + half
        return Shape(inside, self._box(cx - reach, cy - reach, cx + reach, cy + reach))

    def line(self, x0, y0, x1, y1, width):
        """A stroke with round ends."""
        half = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            u, v = self._unit(x, y)
            t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / length2))
            return math.hypot(u - x0 - t * dx, v - y0 - t * dy) <= half
        return Shape(inside, self._box(min(x0, x1) - half, min(y0, y1) - half,
                                       max(x0, x1) + half, max(y0, y1) + half))

    def poly(self, points):
        def inside(x, y):
            u, v = self._unit(x, y)
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        return Shape(inside, self._box(min(xs), min(ys), max(xs), max(ys)))

    def star(self, cx, cy, outer, inner, points=4, turn=-90.0):
        corners = []
        for k in range(points * 2):
            r = outer if k % 2 == 0 else inner
            a = math.radians(turn + k * 180.0 / points)
            corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(corners)


# --- Canvas: straight colour with coverage, composited shape by shape.


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.colour = [[(0.0, 0.0, 0.0)] * width for _ in range(height)]
        self.alpha = [[0.0] * width for _ in range(height)]

    def _pixels(self, shape):
        x0, y0, x1, y1 = shape.box
        for j in range(max(0, math.floor(y0)), min(self.h, math.ceil(y1))):
            for i in range(max(0, math.floor(x0)), min(self.w, math.ceil(x1))):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape.inside(i + (sx + 0.5) / SAMPLES, j + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits:
                    yield i, j, hits / (SAMPLES * SAMPLES)

    def fill(self, shape, colour):
        for i, j, cover in self._pixels(shape):
            below = self.alpha[j][i] * (1.0 - cover)
            total = cover + below
            old = self.colour[j][i]
            self.colour[j][i] = tuple((c * cover + o * below) / total
                                      for c, o in zip(colour, old))
            self.alpha[j][i] = total

    def clear(self, shape):
        for i, j, cover in self._pixels(shape):
            self.alpha[j][i] *= 1.0 - cover

    def outlined(self, outer, inner, ink, paper):
        self.fill(outer, ink)
        self.fill(inner, paper)


def to_byte(value):
    return max(0, min(255, int(value + 0.5)))


def over_background(canvas, background):
    """Opaque pixels: the picture blended over `background(x, y)`."""
    rows = []
    for j in range(canvas.h):
        row = []
        for i in range(canvas.w):
            a = canvas.alpha[j][i]
            under = background(i, j)
            row.append(tuple(to_byte(c * a + b * (1.0 - a))
                             for c, b in zip(canvas.colour[j][i], under)))
        rows.append(row)
    return rows


def over_mask(canvas, mask):
    """Hard edges over a transparent colour: a pixel is the picture's when mostly covered."""
    rows = []
    for j in range(canvas.h):
        row = []
        for i in range(canvas.w):
            if canvas.alpha[j][i] >= 0.5:
                pixel = tuple(to_byte(c) for c in canvas.colour[j][i])
                assert pixel != mask, "a picture pixel would turn transparent"
                row.append(pixel)
            else:
                row.append(mask)
        rows.append(row)
    return rows


def with_alpha(canvas):
    return [[tuple(to_byte(c) for c in canvas.colour[j][i]) + (to_byte(canvas.alpha[j][i] * 255),)
             for i in range(canvas.w)] for j in range(canvas.h)]


# --- File formats.


def bmp24(rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            data += bytes((b, g, r))
        data += bytes(stride - w * 3)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + bytes(data)


def dib32(rows):
    """An icon or cursor image: 32-bit colour with alpha and the 1-bit mask older systems use."""
    h, w = len(rows), len(rows[0])
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    mask_stride = (w + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for i, pixel in enumerate(row):
            if pixel[3] == 0:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return info + bytes(colour) + bytes(mask)


def icon_file(images, hot_spot=None):
    """ICO (or CUR with a hot spot) holding the images, smallest first."""
    kind = 1 if hot_spot is None else 2
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for rows in images:
        h, w = len(rows), len(rows[0])
        blob = dib32(rows)
        first, second = (1, 32) if hot_spot is None else hot_spot
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, first, second, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


# --- The page and button icons, on the 16-unit grid.


def paper_sheet(c, p, x0, y0, x1, y1, fold):
    """A page with its top right corner folded, outlined one pixel."""
    t = p.px
    c.fill(p.poly([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]), INK)
    c.fill(p.poly([(x0 + t, y0 + t), (x1 - fold, y0 + t), (x1 - t, y0 + fold),
                   (x1 - t, y1 - t), (x0 + t, y1 - t)]), PAPER)
    c.fill(p.poly([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), TEAL_LIGHT)


def padlock(c, p, x0, y0, x1, y1):
    """Body from (x0, y0) to (x1, y1); the shackle rises above y0."""
    cx = (x0 + x1) / 2.0
    r = (x1 - x0) / 2.0 - 1.5
    c.fill(p.arc(cx, y0, r, 1.6, 180.0, 180.0), TEAL_DARK)
    c.fill(p.rect(cx - r - 0.8, y0, cx - r + 0.8, y0 + 1), TEAL_DARK)
    c.fill(p.rect(cx + r - 0.8, y0, cx + r + 0.8, y0 + 1), TEAL_DARK)
    c.outlined(p.rrect(x0, y0, x1, y1, 1.2), p.rrect(x0 + p.px, y0 + p.px, x1 - p.px, y1 - p.px, 1),
               AMBER_DARK, AMBER)
    hole_top = y0 + (y1 - y0) * 0.3
    c.fill(p.circle(cx, hole_top + 1, 1.1) | p.rect(cx - 0.55, hole_top + 1, cx + 0.55, y1 - 1.5),
           TEAL_DARK)


def icon_window(c, p):
    c.fill(p.rrect(1, 2, 15, 14, 1), TEAL)
    c.fill(p.rect(2, 5, 14, 13), PAPER)
    c.fill(p.rect(12, 3, 13, 4), AMBER)
    c.fill(p.rect(10, 3, 11, 4), MINT)
    for y, x1 in ((7, 10), (9, 12), (11, 8)):
        c.fill(p.rect(4, y, x1, y + 1), TEAL_LIGHT)


def icon_globe(c, p):
    ball = p.circle(8, 8, 6.6)
    c.fill(ball, TEAL)
    w = 1.2 if p.s < 2 else 1.0
    lines = (p.rect(1, 8 - w / 2, 15, 8 + w / 2) | p.rect(8 - w / 2, 1, 8 + w / 2, 15)
             | (p.ellipse(8, 8, 3.4 + w / 2, 6.6) - p.ellipse(8, 8, 3.4 - w / 2, 6.6 - w)))
    if p.s >= 2:
        lines = lines | p.arc(8, 17, 12.5, w, 235, 70) | p.arc(8, -1, 12.5, w, 55, 70)
    c.fill(lines & ball, MINT)


def icon_programs(c, p):
    t = p.px
    tiles = ((1, 1, TEAL_LIGHT), (4, 4, AMBER), (7, 7, TEAL))
    for x, y, colour in tiles:
        c.clear(p.rrect(x - t, y - t, x + 8 + t, y + 8 + t, 2))
        c.fill(p.rrect(x, y, x + 8, y + 8, 1.5), colour)
    c.fill(p.rect(9, 9, 13, 11), PAPER)
    c.fill(p.rect(9, 12, 11, 13), MINT)


def icon_encryption(c, p):
    paper_sheet(c, p, 2, 1, 11, 14, 3)
    for y, x1 in ((5, 7), (7, 8), (9, 6)):
        c.fill(p.rect(4, y, x1, y + 1), TEAL_LIGHT)
    c.clear(p.rect(6 - p.px, 6 - p.px, 16, 16))
    padlock(c, p, 6, 9, 15, 15)


def icon_autorun(c, p):
    c.fill(p.circle(8, 8, 7), AMBER)
    c.fill(p.arc(8, 8.6, 3.7, 1.7, -50.0, 280.0), TEAL_DARK)
    c.clear(p.rect(6.2, 2.5, 9.8, 8))
    c.fill(p.line(8, 3.4, 8, 8.2, 1.7), TEAL_DARK)


def icon_scripts(c, p):
    t = p.px
    c.outlined(p.rect(3, 2, 13, 14), p.rect(3 + t, 2, 13 - t, 14), INK, PAPER)
    for y0 in (1, 12):
        c.outlined(p.rrect(2, y0, 14, y0 + 3, 1.5), p.rrect(2 + t, y0 + t, 14 - t, y0 + 3 - t, 1),
                   AMBER_DARK, AMBER)
    for y, x1 in ((5, 11), (7, 11), (9, 9)):
        c.fill(p.rect(5, y, x1, y + 1), TEAL)


def icon_settings(c, p):
    def gear(x, y):
        u, v = p._unit(x, y)
        d = math.hypot(u - 8, v - 8)
        if d <= 5.0:
            return True
        if d > 7.2:
            return False
        turn = (math.degrees(math.atan2(v - 8, u - 8)) / 45.0) % 1.0
        return abs(turn - 0.5) < 0.22
    c.fill(Shape(gear, p._box(0, 0, 16, 16)), TEAL)
    c.fill(p.circle(8, 8, 3.2), TEAL_DARK)
    c.clear(p.circle(8, 8, 1.9))


def icon_wipe(c, p):
    paper_sheet(c, p, 4, 1, 12, 8, 2)
    c.fill(p.rect(6, 4, 9, 5), TEAL_LIGHT)
    c.fill(p.rrect(1, 6, 15, 11, 1), TEAL)
    c.fill(p.rect(3, 8, 13, 9), TEAL_DARK)
    c.fill(p.rect(12, 7, 14, 8) if p.s < 2 else p.rect(12.5, 7, 13.5, 8), AMBER)
    for x in (4, 6, 8, 10, 12):
        c.fill(p.rect(x, 11, x + 1, 15 if x % 4 else 14), INK)


def icon_help(c, p):
    c.fill(p.circle(8, 8, 7), TEAL)
    mark = (p.arc(8, 6, 2.4, 1.8, 180.0, 225.0) | p.line(9.7, 7.7, 8, 9.2, 1.8)
            | p.rect(7.1, 9, 8.9, 10.4) | p.circle(8, 12.2, 1.15))
    c.fill(mark, PAPER)


def icon_wash(c, p):
    c.fill(p.star(7, 9, 7, 2.5), AMBER)
    c.fill(p.star(12.5, 3.5, 3.4, 1.1), TEAL)
    c.fill(p.circle(13, 13, 1.5), TEAL_LIGHT)


def icon_lock(c, p):
    padlock(c, p, 3, 7, 13, 15)


def icon_preview(c, p):
    paper_sheet(c, p, 1, 1, 10, 14, 3)
    for y, x1 in ((4, 6), (6, 8), (8, 5), (10, 6)):
        c.fill(p.rect(3, y, x1, y + 1), TEAL_LIGHT)
    c.clear(p.circle(9.5, 8.5, 4.0 + p.px) | p.line(11.5, 10.5, 15.5, 15.5, 2.2 + 2 * p.px))
    c.fill(p.line(11.5, 10.5, 15.3, 15.3, 2.2), AMBER_DARK)
    c.fill(p.circle(9.5, 8.5, 4.0), TEAL_DARK)
    c.fill(p.circle(9.5, 8.5, 2.7), MINT)
    c.fill(p.circle(8.6, 7.6, 0.9), PAPER)


def icon_browsers(c, p):
    c.fill(p.rrect(1, 1, 15, 14, 1), TEAL)
    c.fill(p.rect(2, 4, 14, 13), PAPER)
    for x in (3, 5, 7):
        c.fill(p.rect(x, 2, x + 1, 3), MINT)
    ball = p.circle(10, 10, 5.2)
    c.clear(p.circle(10, 10, 5.2 + p.px))
    c.fill(ball, AMBER)
    w = 1.0
    lines = (p.rect(4, 10 - w / 2, 16, 10 + w / 2) | p.rect(10 - w / 2, 4, 10 + w / 2, 16)
             | (p.ellipse(10, 10, 2.6 + w / 2, 5.2) - p.ellipse(10, 10, 2.6 - w / 2, 5.2 - w)))
    c.fill(lines & ball, AMBER_DARK)


PAGE_ICONS = [icon_window, icon_globe, icon_programs, icon_encryption, icon_autorun,
              icon_scripts, icon_settings, icon_wipe, icon_browsers]
# The navigation buttons after the first eight pages' keep their indices; the last page's is last.
NAV_ICONS = PAGE_ICONS[:8] + [icon_help, icon_wash, icon_lock, icon_preview, icon_browsers]


def page_header(draw):
    c = Canvas(32, 32)
    draw(c, Pen(0, 0, 2))
    return bmp24(over_background(c, lambda i, j: HEADER_BAND))


def nav_picture(draw):
    c = Canvas(30, 20)
    draw(c, Pen(7, 2, 1))
    return bmp24(over_mask(c, NAV_MASK))


# --- The status states: three 12 x 12 frames over pure blue.


def state_strip():
    c = Canvas(12, 36)
    p = Pen(0, 0, 1)
    c.fill(p.circle(6, 6, 4.6), GREEN)
    c.fill(p.circle(4.9, 4.9, 1.5), GREEN_LIGHT)
    q = Pen(0, 12, 1)
    c.fill(q.poly([(3, 2), (9, 2), (6.6, 6), (9, 10), (3, 10), (5.4, 6)]), AMBER)
    c.fill(q.poly([(4.6, 8.6), (7.4, 8.6), (8, 10), (4, 10)]), AMBER_DARK)
    c.fill(q.rect(2, 1, 10, 2) | q.rect(2, 10, 10, 11), INK)
    r = Pen(0, 24, 1)
    c.fill(r.circle(6, 6, 5.1), RED)
    c.fill(r.rect(5, 2.5, 7, 7.5) | r.rect(5, 8.5, 7, 10), WHITE)
    return bmp24(over_mask(c, STATE_MASK))


# --- The product mark: a teal tile with an N and a warm spark.


def mark(c, p):
    t = p.px
    c.fill(p.rrect(1, 1, 15, 15, 3.2), TEAL)
    c.fill(p.rect(4, 4, 6.2, 12) | p.rect(9.8, 4, 12, 12)
           | p.poly([(4, 4), (6.4, 4), (12, 12), (9.6, 12)]), PAPER)
    c.clear(p.star(13, 3, 3.4 + 1.4 * t, 1.2 + 0.6 * t))
    c.fill(p.star(13, 3, 3.4, 1.2), AMBER)


def mark_icon(sizes):
    images = []
    for size in sizes:
        c = Canvas(size, size)
        mark(c, Pen(0, 0, size / 16.0))
        images.append(with_alpha(c))
    return icon_file(images)


# --- The logo band and its end cap.


def band(i, j):
    if j == 6 or j == 30:
        return LOGO_LINE
    return LOGO_FILL if 6 < j < 30 else BUTTON_FACE


# The word mark's letters: (shape, advance) for a letter whose stroke starts at x. Baseline at
# y 0, x-height 10, capitals 14; bowls and arches are rings of the stroke's width.
STROKE = 2.4
HALF = STROKE / 2


def stem(p, x, top):
    return p.rect(x, top, x + STROKE, 0)


def glyph_N(p, x):
    diagonal = p.poly([(x, -14), (x + STROKE + 0.4, -14), (x + 9 + STROKE, 0), (x + 8.6, 0)])
    return stem(p, x, -14) | stem(p, x + 9, -14) | diagonal, 9 + STROKE + HALF


def glyph_i(p, x):
    return stem(p, x, -10) | p.circle(x + HALF, -13, 1.45), STROKE


def glyph_m(p, x):
    shape = stem(p, x, -10)
    for left in (x, x + 6.6):
        shape = shape | p.arc(left + HALF + 3.3, -6.2, 3.3, STROKE, 180.0, 180.0)
        shape = shape | p.rect(left + 6.6, -6.2, left + 6.6 + STROKE, 0)
    return shape, 13.2 + STROKE


def glyph_b(p, x):
    return stem(p, x, -14.5) | p.arc(x + HALF + 4.2, -5, 4.5, STROKE), 9.6 + STROKE


def glyph_r(p, x):
    return stem(p, x, -10) | p.arc(x + HALF + 4.2, -5.6, 4.2, STROKE, 190.0, 100.0), 7.6


def glyph_a(p, x):
    bowl = p.arc(x + 4.5, -5, 5 - HALF, STROKE)
    return bowl | p.rect(x + 9.6 - STROKE, -10, x + 9.6, 0), 9.6


WORD = [glyph_N, glyph_i, glyph_m, glyph_b, glyph_r, glyph_a]


def logo():
    c = Canvas(209, 31)
    mark(c, Pen(5, 8, 1.25))
    p = Pen(0, 25, 1)
    x = 32.0
    for glyph in WORD:
        shape, advance = glyph(p, x)
        c.fill(shape, TEAL_DARK)
        x += advance + 2.6
    rows = over_background(c, band)
    for j in range(6, 31):
        rows[j][0] = LOGO_LINE
    return bmp24(rows)


def logo_end():
    rows = [[band(0, j), LOGO_LINE if 6 <= j <= 30 else BUTTON_FACE] for j in range(31)]
    return bmp24(rows)


def grip():
    rows = [[BUTTON_FACE] * 15 for _ in range(4)]
    for x in range(1, 15, 3):
        rows[1][x] = TEAL
        rows[2][x + 1] = WHITE
    return bmp24(rows)


# --- The hand cursor: a pointing finger, white with a black edge.


def hand():
    c = Canvas(32, 32)
    p = Pen(0, 0, 1)
    shape = (p.rrect(9, 1, 13, 17, 2) | p.rrect(13, 8, 17, 18, 2) | p.rrect(17, 9, 21, 18, 2)
             | p.rrect(21, 10, 25, 19, 2) | p.rrect(9, 14, 25, 26, 3)
             | p.line(11, 21, 5.5, 15.5, 4) | p.rect(11, 24, 23, 29))
    c.fill(shape, WHITE)
    c.fill(p.rect(13, 10, 14, 15) | p.rect(17, 11, 18, 15) | p.rect(21, 12, 22, 16), BLACK)
    c.fill(p.rect(11, 26, 23, 27), BLACK)
    rows = [[(WHITE + (255,)) if c.alpha[j][i] >= 0.5 and c.colour[j][i][0] > 128
             else (BLACK + (255,)) if c.alpha[j][i] >= 0.5 else (0, 0, 0, 0)
             for i in range(32)] for j in range(32)]
    solid = [[px[3] > 0 for px in row] for row in rows]
    for j in range(32):
        for i in range(32):
            if not solid[j][i] and any(solid[y][x] for y in range(max(0, j - 1), min(32, j + 2))
                                       for x in range(max(0, i - 1), min(32, i + 2))):
                rows[j][i] = BLACK + (255,)
    top = next(j for j in range(32) if any(px[3] for px in rows[j]))
    span = [i for i in range(32) if rows[top][i][3]]
    hot_spot = ((span[0] + span[-1]) // 2, top)
    return icon_file([rows], hot_spot)


SHEET_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SHEET_BACKGROUND = "#c8c8c8"
PANEL_COLOUR = "#e9e7e3"  # the navigation column's background on a grey button face


def contact_sheet(folder, png):
    """Every picture 4 x as large (ImageMagick), the masked ones on what the window puts behind."""
    rows = [[("hdr%d.bmp" % k, "HDR%d" % k, []) for k in range(len(PAGE_ICONS))],
            [("nav%d.bmp" % k, "NAV%d" % k, ["-fill", PANEL_COLOUR, "-opaque", "#ff0000"])
             for k in range(len(NAV_ICONS))],
            [("state.bmp", "STATE", ["-fill", "#d4d0c8", "-opaque", "#0000ff"])]
            + [("tray.ico[%d]" % k, "TRAY256 %d" % s, []) for k, s in enumerate((16, 32))]
            + [("program.ico[%d]" % k, "AAAPROGRAM %d" % s, []) for k, s in enumerate((16, 32, 48))]
            + [("hand.cur", "HAND", []), ("grip.bmp", "GRIP", []),
               ("logo_end.bmp", "LOGOEND", [])]]
    with tempfile.TemporaryDirectory() as work:
        strips = []
        for r, row in enumerate(rows):
            tiles = []
            for k, (name, label, extra) in enumerate(row):
                tile = os.path.join(work, "%d_%02d.png" % (r, k))
                subprocess.run(["convert", os.path.join(folder, name)] + extra
                               + ["-filter", "point", "-resize", "400%", "-set", "comment", label,
                                  tile], check=True)
                tiles.append(tile)
            strips.append(os.path.join(work, "row%d.png" % r))
            subprocess.run(["montage", "-font", SHEET_FONT, "-pointsize", "12", "-label", "%c"]
                           + tiles + ["-tile", "9x", "-geometry", "+8+6", "-background",
                                      SHEET_BACKGROUND, strips[-1]], check=True)
        strips.append(os.path.join(work, "logo.png"))
        subprocess.run(["convert", os.path.join(folder, "logo.bmp"), "-filter", "point", "-resize",
                        "400%", "-bordercolor", SHEET_BACKGROUND, "-border", "8", strips[-1]],
                       check=True)
        subprocess.run(["convert", "-background", SHEET_BACKGROUND] + strips
                       + ["-gravity", "west", "-append", "+repage", "-depth", "8", "-strip", png],
                       check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("out", nargs="?", default=os.path.join(here, "..", "main", "res"))
    parser.add_argument("--sheet", metavar="PNG",
                        help="also write a contact sheet of every picture (needs ImageMagick)")
    args = parser.parse_args()
    out = args.out
    os.makedirs(out, exist_ok=True)
    files = {}
    for k, draw in enumerate(PAGE_ICONS):
        files["hdr%d.bmp" % k] = page_header(draw)
    for k, draw in enumerate(NAV_ICONS):
        files["nav%d.bmp" % k] = nav_picture(draw)
    files["state.bmp"] = state_strip()
    files["tray.ico"] = mark_icon([16, 32])
    files["program.ico"] = mark_icon([16, 32, 48])
    files["logo.bmp"] = logo()
    files["logo_end.bmp"] = logo_end()
    files["grip.bmp"] = grip()
    files["hand.cur"] = hand()
    for name, data in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), os.path.normpath(out)))
    if args.sheet:
        contact_sheet(out, args.sheet)
        print("wrote", args.sheet)


if __name__ == "__main__":
    main()

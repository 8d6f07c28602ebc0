#!/usr/bin/env python3
"""Draws the program's tool bar and ribbon images from the shapes below.

Every image is made of a few simple shapes (circles, rounded boxes, thick lines,
polygons) on a 48 by 48 grid, filled in flat colours and outlined in one dark colour,
so that all of them share one style and stay sharp at every size they are drawn at.
The shapes are rendered as signed distance fields: each pixel's coverage follows from
its distance to a shape's edge, which gives smooth edges without supersampling.

Writes, beside this script:
  toolbar.bmp      the tool bar strip "B_2": eight 48 x 48 images on white, 24 bits
  toolbar-2x.bmp   the same strip drawn at 96 x 96, for screens at 175% and above
  ribbon/NAME.bmp  one 32 x 32 image per ribbon command, 32 bits with alpha

Usage: python3 draw_images.py [--check]   (--check: compare with the files on disk
and fail when any differs, instead of writing)
Needs nothing but Python 3.
"""
import math
import os
import struct
import sys

GRID = 48.0

# One palette for every image.
OUTLINE = (38, 50, 66)
BLUE = (59, 125, 216)
LIGHT_BLUE = (150, 196, 245)
RED = (217, 74, 68)
GREEN = (58, 163, 77)
ORANGE = (234, 140, 52)
YELLOW = (245, 196, 72)
GREY = (138, 150, 163)
LIGHT_GREY = (206, 213, 221)
PAPER = (250, 250, 246)  # never pure white: white is the tool bar's transparent colour
SKIN = (246, 200, 160)
BROWN = (160, 104, 62)
PURPLE = (132, 94, 194)


# ---- Signed distances (negative inside), in grid units ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return d


def line(points, width):
    """A thick polyline with round ends and joints."""
    segments = list(zip(points, points[1:]))
    half = width / 2

    def d(x, y):
        best = float("inf")
        for (ax, ay), (bx, by) in segments:
            px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
            length2 = ex * ex + ey * ey
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * ex + py * ey) / length2))
            best = min(best, math.hypot(px - ex * t, py - ey * t))
        return best - half
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey, px, py = bx - ax, by - ay, x - ax, y - ay
            length2 = ex * ex + ey * ey
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * ex + py * ey) / length2))
            best = min(best, math.hypot(px - ex * t, py - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, start, end, width, steps=24):
    """A thick circular arc from angle `start` to `end` (degrees, clockwise on screen)."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return line(points, width)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def moved(shape, dx, dy, scale=1.0, cx=24.0, cy=24.0):
    """The shape scaled about (cx, cy), then moved by (dx, dy)."""
    return lambda x, y: shape((x - dx - cx) / scale + cx, (y - dy - cy) / scale + cy) * scale


# ---- Painting ----

class Image:
    def __init__(self, size):
        self.size = size
        self.scale = size / GRID
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # straight RGBA, 0..1
        self.outline = max(1.0, 2.0 * self.scale)  # outline width in pixels

    def _paint(self, coverage_of, colour, opacity=1.0):
        r, g, b = (c / 255.0 for c in colour)
        for j in range(self.size):
            y = (j + 0.5) / self.scale
            for i in range(self.size):
                x = (i + 0.5) / self.scale
                a = coverage_of(x, y) * opacity
                if a <= 0.0:
                    continue
                p = self.pixels[j * self.size + i]
                out_a = a + p[3] * (1.0 - a)
                for k, c in enumerate((r, g, b)):
                    p[k] = (c * a + p[k] * p[3] * (1.0 - a)) / out_a
                p[3] = out_a

    def fill(self, shape, colour, opacity=1.0):
        s = self.scale
        self._paint(lambda x, y: min(1.0, max(0.0, 0.5 - shape(x, y) * s)), colour, opacity)

    def stroke(self, shape, colour=OUTLINE, width=None):
        s = self.scale
        half = (width * s if width is not None else self.outline) / 2

        def coverage(x, y):
            return min(1.0, max(0.0, 0.5 - (abs(shape(x, y)) * s - half)))
        self._paint(coverage, colour)

    def shape(self, shape, colour):
        """A filled shape with the common outline."""
        self.fill(shape, colour)
        self.stroke(shape)

    def mark(self, shape, colour=OUTLINE):
        """Line work in one colour (no outline of its own)."""
        self.fill(shape, colour)


# ---- Parts shared by several images ----

def person(img, dx=0.0, dy=0.0, scale=1.0, colour=BLUE):
    body = moved(union(box(11, 28, 37, 46, 9)), dx, dy, scale)
    head = moved(circle(24, 17, 8.5), dx, dy, scale)
    img.shape(body, colour)
    img.shape(head, SKIN)


def people(img):
    person(img, 7, -2, 0.8, LIGHT_BLUE)
    person(img, -5, 1, 0.92, BLUE)


def calendar(img, dx=0.0, dy=0.0, scale=1.0):
    page = moved(box(5, 9, 43, 44, 4), dx, dy, scale)
    header = moved(box(5, 9, 43, 19, 4), dx, dy, scale)
    img.shape(page, PAPER)
    img.fill(cut(header, moved(box(0, 19, 48, 48), dx, dy, scale)), RED)
    img.fill(moved(box(5, 15, 43, 19), dx, dy, scale), RED)
    img.stroke(page)
    for col in range(4):
        for row in range(3):
            x, y = 10 + col * 8, 23 + row * 6.5
            colour = RED if (col, row) == (2, 1) else GREY
            img.fill(moved(box(x, y, x + 5, y + 4, 1), dx, dy, scale), colour)
    for x in (15, 33):
        img.mark(moved(line([(x, 5), (x, 12)], 3.2), dx, dy, scale))


def school(img, dx=0.0, dy=0.0, scale=1.0):
    wall = moved(box(8, 22, 40, 44), dx, dy, scale)
    roof = moved(polygon([(4, 24), (24, 8), (44, 24)]), dx, dy, scale)
    img.shape(wall, YELLOW)
    img.shape(roof, ORANGE)
    img.shape(moved(box(20, 32, 28, 44, 1), dx, dy, scale), BROWN)
    for x in (11.5, 31):
        img.shape(moved(box(x, 28, x + 5.5, 34, 1), dx, dy, scale), LIGHT_BLUE)
    img.shape(moved(circle(24, 18, 3.2), dx, dy, scale), PAPER)
    img.stroke(moved(box(3, 43.5, 45, 44.5), dx, dy, scale))


def printer(img, dx=0.0, dy=0.0, scale=1.0):
    paper_in = moved(box(13, 5, 35, 22, 1.5), dx, dy, scale)
    body = moved(box(5, 18, 43, 36, 5), dx, dy, scale)
    paper_out = moved(box(12, 29, 36, 45, 1.5), dx, dy, scale)
    img.shape(paper_in, PAPER)
    img.shape(body, GREY)
    img.fill(moved(circle(37, 24, 2), dx, dy, scale), GREEN)
    img.shape(moved(box(9, 28, 39, 32, 2), dx, dy, scale), OUTLINE)
    img.shape(paper_out, PAPER)
    for y in (34, 38, 42):
        img.mark(moved(line([(16, y), (32 if y < 42 else 26, y)], 2), dx, dy, scale), GREY)


def bar_chart(img, dx=0.0, dy=0.0, scale=1.0):
    img.shape(moved(box(9, 26, 17, 42, 1.5), dx, dy, scale), BLUE)
    img.shape(moved(box(20, 14, 28, 42, 1.5), dx, dy, scale), GREEN)
    img.shape(moved(box(31, 20, 39, 42, 1.5), dx, dy, scale), ORANGE)
    img.mark(moved(line([(5, 6), (5, 44), (44, 44)], 3), dx, dy, scale))


def folded_map(img, dx=0.0, dy=0.0, scale=1.0):
    panels = [
        ([(4, 12), (17, 7), (17, 40), (4, 45)], (168, 216, 150)),
        ([(17, 7), (31, 12), (31, 45), (17, 40)], (196, 232, 180)),
        ([(31, 12), (44, 7), (44, 40), (31, 45)], (168, 216, 150)),
    ]
    for points, colour in panels:
        img.shape(moved(polygon(points), dx, dy, scale), colour)
    img.mark(moved(line([(7, 36), (14, 28), (22, 31), (28, 22)], 2.2), dx, dy, scale), BLUE)
    pin = union(circle(32, 17, 7.5), polygon([(26, 20), (38, 20), (32, 31)]))
    img.shape(moved(pin, dx, dy, scale), RED)
    img.shape(moved(circle(32, 17, 3), dx, dy, scale), PAPER)


def question_mark(img, colour=PAPER, dx=0.0, dy=0.0, scale=1.0):
    hook = [(17.5, 18.5)]
    for i in range(1, 17):
        a = math.radians(200 + 220 * i / 16)
        hook.append((24 + 7 * math.cos(a), 18 + 7 * math.sin(a)))
    hook += [(24, 28), (24, 31)]
    img.mark(moved(line(hook, 5), dx, dy, scale), colour)
    img.mark(moved(circle(24, 37.5, 3.2), dx, dy, scale), colour)


def help_circle(img, dx=0.0, dy=0.0, scale=1.0):
    img.shape(moved(circle(24, 24, 20), dx, dy, scale), BLUE)
    question_mark(img, PAPER, dx, dy, scale * 0.95)


def page(img, dx=0.0, dy=0.0, scale=1.0, colour=PAPER):
    sheet = moved(polygon([(10, 4), (30, 4), (38, 12), (38, 44), (10, 44)]), dx, dy, scale)
    img.shape(sheet, colour)
    img.shape(moved(polygon([(30, 4), (30, 12), (38, 12)]), dx, dy, scale), LIGHT_GREY)
    for y in (20, 26, 32, 38):
        img.mark(moved(line([(15, y), (33 if y != 38 else 26, y)], 2), dx, dy, scale), GREY)


# Badges in the lower right corner: what a command does to its subject.

def plus_badge(img):
    img.shape(circle(36, 36, 10.5), GREEN)
    img.mark(line([(36, 30), (36, 42)], 4), PAPER)
    img.mark(line([(30, 36), (42, 36)], 4), PAPER)


def cross_badge(img):
    img.shape(circle(36, 36, 10.5), RED)
    img.mark(line([(31.5, 31.5), (40.5, 40.5)], 4), PAPER)
    img.mark(line([(40.5, 31.5), (31.5, 40.5)], 4), PAPER)


# ---- The images ----

def draw_teachers(img):
    people(img)


def draw_periods(img):
    calendar(img)


def draw_units(img):
    school(img)


def draw_unused(img):
    pass  # the separator's slot: left blank


def draw_print(img):
    printer(img)


def draw_statistics(img):
    bar_chart(img)


def draw_maps(img):
    folded_map(img)


def draw_help(img):
    help_circle(img)


def draw_save(img):
    disk = box(6, 6, 42, 42, 4)
    img.shape(disk, BLUE)
    img.shape(box(13, 6, 35, 19, 1), PAPER)
    img.fill(box(27, 9, 32, 16, 1), GREY)
    img.shape(box(11, 25, 37, 42, 2), LIGHT_GREY)
    img.mark(line([(16, 31), (32, 31)], 2), GREY)
    img.mark(line([(16, 36), (32, 36)], 2), GREY)


def draw_update(img):
    img.mark(arc(24, 24, 14, 200, 470, 6), GREEN)
    img.shape(polygon([(31, 4), (43, 11), (31, 18)]), GREEN)
    img.shape(box(19, 17, 29, 31, 2), BLUE)
    img.shape(polygon([(14, 29), (34, 29), (24, 41)]), BLUE)


def draw_calculation_method(img):
    img.shape(box(9, 4, 39, 44, 4), GREY)
    img.shape(box(13, 8, 35, 17, 1.5), (212, 236, 200))
    for row in range(3):
        for col in range(3):
            x, y = 13 + col * 8, 21 + row * 7.5
            colour = ORANGE if (col, row) == (2, 2) else PAPER
            img.shape(box(x, y, x + 6, y + 5.5, 1.2), colour)


def door(img, colour=BROWN):
    img.shape(box(8, 4, 30, 44, 2), LIGHT_GREY)
    img.shape(polygon([(8, 4), (24, 9), (24, 44), (8, 44)]), colour)
    img.fill(circle(20, 26, 1.8), YELLOW)


def draw_exit(img):
    door(img)
    img.mark(line([(27, 24), (43, 24)], 4.5), GREEN)
    img.shape(polygon([(36, 16), (45, 24), (36, 32)]), GREEN)


def draw_exit_without_saving(img):
    door(img)
    cross_badge(img)


def draw_add_teacher(img):
    person(img, -6, -4, 0.85)
    plus_badge(img)


def draw_add_period(img):
    calendar(img, -5, -5, 0.8)
    plus_badge(img)


def draw_add_unit(img):
    school(img, -5, -5, 0.8)
    plus_badge(img)


def draw_copy(img):
    page(img, -6, -2, 0.8)
    page(img, 6, 5, 0.8)


def draw_cut(img):
    for x in (15, 33):
        img.stroke(circle(x, 36, 6), OUTLINE, 4)
        img.fill(circle(x, 36, 4), LIGHT_BLUE)
    img.shape(polygon([(17, 31), (34, 4), (37, 6), (21, 33)]), LIGHT_GREY)
    img.shape(polygon([(31, 31), (14, 4), (11, 6), (27, 33)]), LIGHT_GREY)
    img.fill(circle(24, 22, 1.8), OUTLINE)


def draw_paste(img):
    img.shape(box(6, 8, 36, 44, 3), BROWN)
    img.shape(box(13, 4, 29, 12, 2), GREY)
    page(img, 8, 6, 0.7)


def draw_delete(img):
    img.shape(box(12, 14, 36, 44, 3), LIGHT_GREY)
    img.shape(box(8, 8, 40, 14, 2), GREY)
    img.shape(box(19, 4, 29, 9, 1.5), GREY)
    for x in (18, 24, 30):
        img.mark(line([(x, 19), (x, 39)], 2.4), GREY)
    cross_badge(img)


def draw_extra_points(img):
    star = []
    for i in range(10):
        r = 18 if i % 2 == 0 else 8
        a = math.radians(-90 + 36 * i)
        star.append((21 + r * math.cos(a), 22 + r * math.sin(a)))
    img.shape(polygon(star), YELLOW)
    plus_badge(img)


def draw_sort(img):
    for row, width in enumerate((10, 18, 26)):
        y = 9 + row * 12
        img.shape(box(6, y, 6 + width, y + 7, 1.5), BLUE if row != 1 else LIGHT_BLUE)
    img.mark(line([(38, 6), (38, 38)], 4.5), GREEN)
    img.shape(polygon([(30, 34), (46, 34), (38, 45)]), GREEN)


def draw_rename(img):
    img.shape(box(4, 26, 44, 42, 3), PAPER)
    img.mark(line([(9, 34), (21, 34)], 2.4), GREY)
    pencil = polygon([(17, 30), (38, 6), (44, 12), (23, 35), (15, 37)])
    img.shape(pencil, YELLOW)
    img.shape(polygon([(17, 30), (23, 35), (15, 37)]), SKIN)
    img.shape(polygon([(35, 9.5), (38, 6), (44, 12), (41, 15.5)]), RED)


def draw_report_all(img):
    page(img, -8, -3, 0.7)
    printer(img, 5, 6, 0.75)


def draw_report_selected(img):
    printer(img, -5, -4, 0.8)
    person(img, 12, 11, 0.5)


def draw_email(img):
    envelope = box(4, 10, 44, 40, 3)
    img.shape(envelope, PAPER)
    img.mark(line([(6, 13), (24, 27), (42, 13)], 2.6))
    img.mark(line([(6, 38), (18, 27)], 2))
    img.mark(line([(42, 38), (30, 27)], 2))
    img.stroke(envelope)


def draw_remote_assistance(img):
    img.mark(arc(24, 24, 15, 180, 360, 4.5))
    img.shape(box(5, 21, 14, 34, 3), BLUE)
    img.shape(box(34, 21, 43, 34, 3), BLUE)
    img.mark(line([(38, 33), (38, 40), (28, 43)], 2.6))
    img.shape(box(21, 39, 30, 45, 2.5), GREY)


def draw_forum(img):
    img.shape(union(box(4, 5, 32, 25, 5), polygon([(8, 22), (8, 31), (16, 23)])), LIGHT_BLUE)
    img.shape(union(box(16, 18, 44, 38, 5), polygon([(40, 35), (40, 44), (32, 36)])), BLUE)
    for x in (23, 30, 37):
        img.fill(circle(x, 28, 2), PAPER)


def draw_donate(img):
    heart = union(circle(16, 17, 10), circle(32, 17, 10),
                  polygon([(7.2, 22), (24, 42), (40.8, 22), (24, 14)]))
    img.shape(heart, RED)
    img.fill(circle(17, 14, 3.5), (240, 140, 130))


def draw_about(img):
    img.shape(circle(24, 24, 20), BLUE)
    img.mark(circle(24, 13.5, 3.2), PAPER)
    img.mark(line([(20, 21), (25, 21), (25, 35)], 5), PAPER)
    img.mark(line([(19, 35.5), (30, 35.5)], 4), PAPER)


TOOLBAR = [draw_teachers, draw_periods, draw_units, draw_unused,
           draw_print, draw_statistics, draw_maps, draw_help]

# Ribbon images by file name; the markup names them.
RIBBON = {
    "save": draw_save, "update": draw_update, "method": draw_calculation_method,
    "exit": draw_exit, "exit-discard": draw_exit_without_saving,
    "add-teacher": draw_add_teacher, "add-period": draw_add_period, "add-unit": draw_add_unit,
    "copy": draw_copy, "cut": draw_cut, "paste": draw_paste, "delete": draw_delete,
    "extra": draw_extra_points, "maps": draw_maps, "sort": draw_sort, "rename": draw_rename,
    "report-all": draw_report_all, "report-selected": draw_report_selected,
    "statistics": draw_statistics, "help": draw_help, "email": draw_email,
    "remote": draw_remote_assistance, "forum": draw_forum, "donate": draw_donate,
    "about": draw_about,
}


# ---- Files ----

def byte(v):
    return max(0, min(255, int(round(v * 255))))


def bmp(width, height, rows, bits):
    """A bottom-up BMP; `rows` top first, each a list of (r, g, b, a) bytes."""
    stride = (width * bits // 8 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line_bytes = bytearray()
        for r, g, b, a in row:
            line_bytes += bytes((b, g, r, a)) if bits == 32 else bytes((b, g, r))
        body += line_bytes + b"\0" * (stride - len(line_bytes))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body),
                         2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54) + header + bytes(body)


def toolbar_strip(size):
    images = []
    for draw in TOOLBAR:
        img = Image(size)
        draw(img)
        images.append(img)
    rows = []
    for j in range(size):
        row = []
        for img in images:
            for i in range(size):
                r, g, b, a = img.pixels[j * size + i]
                # On white: white itself is the transparent colour.
                row.append((byte(r * a + 1 - a), byte(g * a + 1 - a), byte(b * a + 1 - a), 255))
        rows.append(row)
    return bmp(size * len(images), size, rows, 24)


def ribbon_image(draw, size=32):
    img = Image(size)
    draw(img)
    rows = [[(byte(r), byte(g), byte(b), byte(a)) if a > 0 else (0, 0, 0, 0)
             for r, g, b, a in img.pixels[j * size:(j + 1) * size]] for j in range(size)]
    return bmp(size, size, rows, 32)


def outputs():
    yield "toolbar.bmp", toolbar_strip(48)
    yield "toolbar-2x.bmp", toolbar_strip(96)
    for name, draw in RIBBON.items():
        yield os.path.join("ribbon", name + ".bmp"), ribbon_image(draw)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    check = "--check" in sys.argv[1:]
    stale = []
    for name, data in outputs():
        path = os.path.join(here, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("Out of date (run draw_images.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

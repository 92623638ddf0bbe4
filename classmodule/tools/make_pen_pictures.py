#!/usr/bin/env python3
"""Draws the pictures of the class module's pen and blackboard windows that
the sketchpad's pen pictures do not cover (logo, eraser cursors, page bar,
drag handle, desktop tool bar, pop-up backgrounds) and the page background
Deskpanel.bmp. Run from the repository root: writes under skin/deskpanel/."""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.join("classtools", "kitbag", "tools"))
from make_skin_pictures import png as kitbag_png  # noqa: E402

OUT = os.path.join("skin", "deskpanel")


def png(path, w, h, pixel):
    kitbag_png(os.path.join(OUT, path), w, h, pixel)


def round_box(w, h, r, fill, border=None):
    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return (0, 0, 0, 0)
        if border and (d > r - 1 or x == 0 or y == 0 or x == w - 1 or y == h - 1):
            return border + (255,)
        return fill + (255,)
    return pixel


def square(size, colour):
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return (90, 90, 90, 255)
        return colour + (200,)
    return pixel


def arrow(w, h, up):
    def pixel(x, y):
        yy = y if up else h - 1 - y
        half = (yy + 1) * w / (2 * h)
        if abs(x - (w - 1) / 2) <= half:
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return pixel


def icon(size, draw):
    def pixel(x, y):
        return (60, 60, 60, 255) if draw(x, y, size) else (0, 0, 0, 0)
    return pixel


def scissors(x, y, s):
    # Two blades crossing above two finger rings.
    c = s / 2
    ring = any(abs(math.hypot(x - rx, y - s * 0.72) - s * 0.1) < 1.2 for rx in (s * 0.33, s * 0.67))
    blades = y < s * 0.62 and y > s * 0.15 and (
        abs((x - c) - (y - s * 0.45) * 0.6) < 1.3 or abs((x - c) + (y - s * 0.45) * 0.6) < 1.3)
    return ring or blades


def cross(x, y, s):
    c = s / 2
    return (abs((x - c) - (y - c)) < 2 or abs((x - c) + (y - c)) < 2) and abs(x - c) < s / 4


def disc_mark(x, y, s):
    return math.hypot(x - s / 2, y - s / 2) < s / 5


def segment_distance(x, y, a, b):
    """Distance from (x, y) to the segment from a to b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def board_logo(w, h, fill, ink):
    """The board's mark: a small board on its stand with a wavy stroke of
    `ink` that a pen at its right end is drawing, on a rounded tile of
    `fill` with a white rim. Each pixel is the mean of 4 x 4 samples, so the
    edges are smooth."""
    white = (255, 255, 255)
    slate = tuple(int(c * 0.62) for c in fill)
    wave = [(17 + i * 0.5, 27 - 6 * math.sin(i * 0.5 / 37 * 2 * math.pi)) for i in range(75)]
    pen_tip, pen_top = (55.0, 27.0), (80.0, 6.0)
    pen_neck = (pen_tip[0] + (pen_top[0] - pen_tip[0]) * 0.3,
                pen_tip[1] + (pen_top[1] - pen_tip[1]) * 0.3)

    def sample(x, y):
        cx = min(max(x, 8.0), w - 8.0)
        cy = min(max(y, 8.0), h - 8.0)
        d = math.hypot(x - cx, y - cy)
        if d > 8:
            return None
        colour = white if d > 7 else fill
        # The board: a white frame round a darker slate, on two legs.
        if 11 <= x <= 61 and 7 <= y <= 41:
            colour = slate if 13 <= x <= 59 and 9 <= y <= 39 else white
        if any(segment_distance(x, y, a, b) < 1.1 for a, b in
               (((21, 41), (17, 49)), ((51, 41), (55, 49)))):
            colour = white
        if 13 <= x <= 59 and 9 <= y <= 39 and any(
                segment_distance(x, y, a, b) < 1.3 for a, b in zip(wave, wave[1:])):
            colour = ink
        # The pen, its body white and its point the stroke's colour.
        if segment_distance(x, y, pen_neck, pen_top) < 3.2:
            colour = white
        elif segment_distance(x, y, pen_tip, pen_neck) < 0.4 + 2.8 * (
                math.hypot(x - pen_tip[0], y - pen_tip[1]) / math.hypot(
                    pen_neck[0] - pen_tip[0], pen_neck[1] - pen_tip[1])):
            colour = ink
        return colour

    def pixel(x, y):
        total, rgb = 0, [0, 0, 0]
        for sy in range(4):
            for sx in range(4):
                c = sample(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                if c is not None:
                    total += 1
                    for i in range(3):
                        rgb[i] += c[i]
        if total == 0:
            return (0, 0, 0, 0)
        return tuple(round(v / total) for v in rgb) + (round(255 * total / 16),)
    return pixel


def bmp(path, w, h, rgb):
    """A 24-bit BMP of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * w
    pad = (4 - len(row) % 4) % 4
    data = (row + b"\0" * pad) * h
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(header + info + data)


def main():
    white, line = (255, 255, 255), (214, 220, 228)
    # The board's logo, and its look in group teaching.
    png("eboard/9.png", 95, 54, board_logo(95, 54, (22, 92, 60), (250, 214, 90)))
    png("eboard/10.png", 95, 54, board_logo(95, 54, (45, 120, 200), (250, 214, 90)))
    png("eboard/48.png", 48, 48, square(48, (250, 250, 250)))
    png("eboard/51.png", 64, 64, square(64, (250, 250, 250)))
    png("eboard/52.png", 96, 96, square(96, (250, 250, 250)))
    png("eboard/53.png", 128, 128, square(128, (250, 250, 250)))
    png("eboard/49.png", 160, 90, round_box(160, 90, 4, (0, 0, 0), (45, 140, 240)))
    png("eboard/41.png", 24, 24, round_box(24, 24, 12, (45, 140, 240)))
    png("eboard/pagebar.png", 74, 263, round_box(74, 263, 10, (16, 70, 46), (120, 170, 140)))
    png("eboard/pageup.png", 22, 15, arrow(22, 15, True))
    png("eboard/pagedown.png", 22, 15, arrow(22, 15, False))
    png("eboard/spred.png", 6, 8, arrow(6, 8, False))
    png("eboard/pack.png", 6, 8, arrow(6, 8, True))
    png("eboard/divider.png", 20, 1, lambda x, y: (255, 255, 255, 255))
    png("eboard/10-1.png", 78, 78, round_box(78, 78, 39, (45, 140, 240), white))
    png("eboard/10-2.png", 78, 78, round_box(78, 78, 39, (30, 110, 210), white))
    png("eboard/filebar_bg.png", 245, 64, round_box(245, 64, 10, white, line))
    png("eboard/desktop_bar.png", 427, 64, round_box(427, 64, 12, white, line))
    png("eboard/cut.png", 44, 44, icon(44, scissors))
    png("eboard/close.png", 44, 44, icon(44, cross))
    png("eboard/dot.png", 44, 44, icon(44, disc_mark))
    png("eboard/cell44_sel.png", 44, 44, round_box(44, 44, 8, (220, 236, 252)))
    png("eboard/penset1_bg.png", 168, 50, round_box(168, 50, 8, white, line))
    png("eboard/clear_bg.png", 210, 119, round_box(210, 119, 10, white, line))
    png("eboard/clear1_bg.png", 210, 119, round_box(210, 119, 4, (246, 246, 246), line))
    png("eboard/track.png", 180, 41, round_box(180, 41, 20, (232, 236, 240)))
    bmp("Deskpanel.bmp", 16, 16, (51, 51, 51))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the skin pictures of the roll call, the students' questions with
their picture viewer, and material sharing (state rings, buttons, arrows,
tool-bar marks, file icons, tiles) as small PNG files. Run from the
repository root: writes under skin/deskpanel/."""

import importlib.util
import math
import os
import sys

# The notice windows' picture script: its PNG writer and shapes.
sys.path.insert(0, os.path.join("classtools", "kitbag", "tools"))
_spec = importlib.util.spec_from_file_location(
    "deskpanel_skin_pictures", os.path.join("classmodule", "tools", "make_skin_pictures.py"))
_notices = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_notices)
close_button, inside_round, png = _notices.close_button, _notices.inside_round, _notices.png

BLUE = (45, 140, 240)
PRESENT = (56, 161, 250)
ABSENT = (254, 104, 106)
LATE = (255, 182, 44)
GREY = (153, 153, 153)


def pale(colour, k=0.6):
    return tuple(int(c + (255 - c) * k) for c in colour)


def smooth(d, edge):
    """Coverage of a pixel at distance d inside an edge at `edge`."""
    return max(0.0, min(1.0, edge - d + 0.5))


def ring(size, inner, colour):
    c = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        a = smooth(d, size / 2) * (1 - smooth(d, inner))
        return colour + (int(255 * a),)
    return pixel


def sectors(chosen):
    """The picker: absent upper left, late upper right, present below."""
    size, inner = 120, 21

    def pixel(x, y):
        c = (size - 1) / 2
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        a = smooth(d, size / 2) * (1 - smooth(d, inner))
        angle = math.degrees(math.atan2(dy, dx)) % 360  # 0 right, 90 down
        if 30 <= angle <= 150:
            state, colour = 3, PRESENT
        elif angle > 150 and angle < 270:
            state, colour = 1, ABSENT
        else:
            state, colour = 2, LATE
        # Thin white gaps between the sectors.
        for edge in (30, 150, 270):
            if abs((angle - edge + 180) % 360 - 180) * math.pi / 180 * d < 1.2:
                a = 0
        shade = colour if state == chosen else pale(colour)
        return shade + (int(255 * a),)
    return pixel


def button(fill, border, w=140, h=50):
    return framed(fill, border, w, h, h // 2)


def flat(colour, w, h, r):
    def pixel(x, y):
        return colour + (255,) if inside_round(w, h, r, x, y) else (0, 0, 0, 0)
    return pixel


def framed(fill, border, w, h, r):
    def pixel(x, y):
        if not inside_round(w, h, r, x, y):
            return (0, 0, 0, 0)
        if not inside_round(w - 2, h - 2, r - 1, x - 1, y - 1) or x == 0 or y == 0:
            return border + (255,)
        return fill + (255,)
    return pixel


def tick(colour, size):
    def pixel(x, y):
        u, v = x / size, y / size
        on = (abs(v - (u + 0.25)) < 0.09 and 0.2 <= u <= 0.45) or \
             (abs(v - (1.15 - u)) < 0.09 and 0.4 <= u <= 0.85)
        return (255, 255, 255, 255) if on else colour + (255,)
    return pixel


def badge(colour, w=59, h=16):
    """The "shared" mark: a pill with a white tick in its middle."""
    def pixel(x, y):
        if not inside_round(w, h, h // 2, x, y):
            return (0, 0, 0, 0)
        u, v = x - 23, y
        on = (abs(v - (u + 6)) < 1.3 and 1 <= u <= 5) or (abs(v - (17 - u)) < 1.3 and 4 <= u <= 13)
        return (255, 255, 255, 255) if on else colour + (255,)
    return pixel


def arrow(colour, back, size=76):
    def pixel(x, y):
        c = (size - 1) / 2
        d = math.hypot(x - c, y - c)
        if d > size / 2:
            return (0, 0, 0, 0)
        u = (c - x) if back else (x - c)
        v = abs(y - c)
        chevron = abs(u - (8 - v)) < 3.5 and v < 16
        return (255, 255, 255, 255) if chevron else colour + (200,)
    return pixel


def mark(kind, colour):
    """A 40 x 40 tool-bar mark in white on `colour`."""
    def pixel(x, y):
        c = 19.5
        u, v = x - c, y - c
        d = math.hypot(u, v)
        on = False
        if kind in ("turnleft", "turnright"):
            angle = math.degrees(math.atan2(v, u if kind == "turnright" else -u)) % 360
            on = 9 <= d <= 12 and not (250 < angle < 330)
            tip = (u if kind == "turnright" else -u) - 2, v + 11
            on = on or (abs(tip[0]) + abs(tip[1]) < 4)
        elif kind in ("enlarge", "reduce"):
            on = 9 <= math.hypot(u + 2, v + 2) <= 12 or (abs(u - v) < 2 and 7 < u < 13)
            bar = abs(v + 2) < 1.6 and abs(u + 2) < 6
            on = on or bar or (kind == "enlarge" and abs(u + 2) < 1.6 and abs(v + 2) < 6)
        elif kind == "close":
            on = (abs(u - v) < 1.8 or abs(u + v) < 1.8) and abs(u) < 10 and abs(v) < 10
        return (255, 255, 255, 255) if on else colour + (0,)
    return pixel


def document(colour, w=60, h=67):
    """A page with a folded corner in the file type's colour."""
    def pixel(x, y):
        fold = 16
        if x > w - 1 - fold + y:  # cut corner
            return (0, 0, 0, 0)
        if x >= w - fold and y < fold:
            return pale(colour, 0.4) + (255,)
        if 14 <= y <= h - 14 and 12 <= x <= w - 12 and (y // 6) % 2 == 0:
            return (255, 255, 255, 255)
        return colour + (255,)
    return pixel


def plus(colour, w=60, h=60):
    def pixel(x, y):
        c = (w - 1) / 2
        u, v = abs(x - c), abs(y - c)
        if (u < 3 and v < 20) or (v < 3 and u < 20):
            return colour + (255,)
        if not inside_round(w, h, 8, x, y):
            return (0, 0, 0, 0)
        edge = not inside_round(w - 2, h - 2, 7, x - 1, y - 1) or x == 0 or y == 0
        return colour + (255,) if edge else (0, 0, 0, 0)
    return pixel


def tile(border, corner):
    """A file tile's hot frame; with `corner` the withdraw mark top right."""
    w, h = 110, 120

    def pixel(x, y):
        if corner and x >= w - 25 and y < 25:
            u, v = x - (w - 13), y - 12
            if math.hypot(u, v) <= 10:
                cross = (abs(u - v) < 1.5 or abs(u + v) < 1.5) and abs(u) < 6
                return (255, 255, 255, 255) if cross else ABSENT + (255,)
        if not inside_round(w, h, 6, x, y):
            return (0, 0, 0, 0)
        if not inside_round(w - 2, h - 2, 5, x - 1, y - 1) or x == 0 or y == 0:
            return border + (255,)
        return (235, 244, 254, 255)
    return pixel


def main():
    for state, colour in ((1, ABSENT), (2, LATE), (3, PRESENT)):
        png(f"rollcall/3-{state}.png", 80, 80, ring(80, 34, colour))
        png(f"rollcall/4-{state}.png", 120, 120, sectors(state))
    png("rollcall/6.png", 870, 40, lambda x, y: (226, 238, 252, 255))
    png("rollcall/9.png", 120, 40, framed((255, 255, 255), (213, 220, 230), 120, 40, 6))
    png("rollcall/10.png", 120, 40, framed((236, 247, 236), (12, 126, 0), 120, 40, 6))
    png("rollcall/11.png", 20, 20, tick((12, 126, 0), 20))
    png("rollcall/button.png", 140, 50, button(BLUE, BLUE))
    png("rollcall/button_hot.png", 140, 50, button((87, 163, 243), (87, 163, 243)))
    png("rollcall/button_disabled.png", 140, 50,
        button((190, 198, 208), (190, 198, 208)))
    png("rollcall/button_plain.png", 140, 50, button((255, 255, 255), BLUE))
    png("rollcall/button_plain_hot.png", 140, 50, button((235, 244, 254), BLUE))
    png("rollcall/close.png", 16, 16, close_button((255, 255, 255)))
    png("rollcall/close_hot.png", 16, 16, close_button((200, 225, 252)))

    png("question/empty.png", 200, 200, framed((247, 249, 252), (213, 220, 230), 200, 200, 12))
    png("question/photo.png", 48, 48, ring(48, 0, pale(BLUE, 0.5)))
    png("question/frame.png", 48, 48, ring(48, 22, (255, 255, 255)))
    for name, back in (("prev", True), ("next", False)):
        png(f"question/{name}.png", 76, 76, arrow((60, 60, 60), back))
        png(f"question/{name}_hot.png", 76, 76, arrow(BLUE, back))
        png(f"question/{name}_disabled.png", 76, 76, arrow((170, 170, 170), back))
    png("question/bar.png", 320, 48, flat((40, 40, 40), 320, 48, 24))
    for kind in ("turnleft", "turnright", "enlarge", "reduce", "close"):
        png(f"question/{kind}.png", 40, 40, mark(kind, (40, 40, 40)))
        png(f"question/{kind}_hot.png", 40, 40, mark(kind, BLUE))

    icons = {4: (120, 144, 156), 15: (0, 150, 136), 5: (43, 87, 154), 6: (33, 115, 70),
             7: (210, 71, 38), 8: (142, 68, 173), 9: (220, 53, 69), 10: (255, 143, 0),
             11: (3, 155, 229), 13: (158, 158, 158)}
    for number, colour in icons.items():
        png(f"fileshare/{number}.png", 60, 67, document(colour))
    png("fileshare/2-1.png", 60, 60, plus(GREY))
    png("fileshare/2-2.png", 60, 60, plus(BLUE))
    png("fileshare/12-1.png", 110, 120, tile(BLUE, False))
    png("fileshare/12-2.png", 110, 120, tile(BLUE, True))
    png("fileshare/14.png", 59, 16, badge((12, 126, 0)))


if __name__ == "__main__":
    main()

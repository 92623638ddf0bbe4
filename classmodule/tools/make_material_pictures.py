#!/usr/bin/env python3
"""Draws the skin pictures of the material windows: the preview's head,
audio bar, video control bar and turning disc (preview/, video/), and the
pickers' tiles, check mark, file-type icons, notices and buttons (file/), as
small PNG and GIF files. Run from the repository root: writes under
skin/deskpanel/."""

import importlib.util
import math
import os

# The notice windows' picture script: its PNG and GIF writers and shapes.
_spec = importlib.util.spec_from_file_location(
    "deskpanel_skin_pictures", os.path.join("classmodule", "tools", "make_skin_pictures.py"))
_notices = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_notices)
close_button, inside_round, png, gif = (_notices.close_button, _notices.inside_round,
                                        _notices.png, _notices.gif)

# The roll call's picture script: its file icons, buttons and marks.
_spec2 = importlib.util.spec_from_file_location(
    "deskpanel_class_pictures", os.path.join("classmodule", "tools", "make_class_pictures.py"))
_class = importlib.util.module_from_spec(_spec2)
_spec2.loader.exec_module(_class)
document, framed, flat, tick, pale = (_class.document, _class.framed, _class.flat, _class.tick,
                                      _class.pale)

BLUE = (45, 140, 240)
WHITE = (255, 255, 255)
GREY = (153, 153, 153)
TEAL = (2, 116, 108)
CLEAR = (0, 0, 0, 0)


def smooth(d, edge):
    """Coverage of a pixel at distance d inside an edge at `edge`."""
    return max(0.0, min(1.0, edge - d + 0.5))


def shape(colour, inside):
    def pixel(x, y):
        return colour + (255,) if inside(x, y) else CLEAR
    return pixel


def triangle(cx, cy, r):
    """A play mark pointing right, centred at (cx, cy)."""
    def inside(x, y):
        u, v = x - cx + r / 3, y - cy
        return u >= 0 and abs(v) <= r - u * 0.85
    return inside


def bars(cx, cy, r):
    """A pause mark: two upright bars."""
    def inside(x, y):
        return abs(y - cy) <= r and (abs(x - cx + r / 2) <= r / 4 or abs(x - cx - r / 2) <= r / 4)
    return inside


def speaker(waves, muted):
    """A 19 x 16 loudspeaker with `waves` arcs, or a cross when muted."""
    def inside(x, y):
        body = 2 <= x <= 5 and 5 <= y <= 10
        cone = 5 <= x <= 9 and abs(y - 7.5) <= (x - 5) * 0.9 + 2.5
        if body or cone:
            return True
        if muted:
            u, v = x - 14.5, y - 7.5
            return (abs(u - v) <= 0.9 or abs(u + v) <= 0.9) and abs(u) <= 3.5 and abs(v) <= 3.5
        for k in range(waves):
            d = math.hypot(x - 8, y - 7.5)
            if abs(d - (5 + 3 * k)) <= 0.8 and x > 10:
                return True
        return False
    return inside


def full_mark(out):
    """Four corners pointing out (full screen) or in (back)."""
    def inside(x, y):
        for cx, cy, sx, sy in ((2, 2, 1, 1), (17, 2, -1, 1), (2, 17, 1, -1), (17, 17, -1, -1)):
            u, v = (x - cx) * sx, (y - cy) * sy
            if out and ((0 <= u <= 6 and 0 <= v <= 1.5) or (0 <= v <= 6 and 0 <= u <= 1.5)):
                return True
            if not out and ((0 <= u <= 6 and 4.5 <= v <= 6) or (0 <= v <= 6 and 4.5 <= u <= 6)):
                return True
        return False
    return inside


def round_button(size, fill, mark):
    c = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        a = smooth(d, size / 2)
        if a <= 0:
            return CLEAR
        if mark(x, y):
            return WHITE + (int(255 * a),)
        return fill + (int(200 * a),)
    return pixel


def bar(colour, w, h, r):
    return shape(colour, lambda x, y: inside_round(w, h, r, x, y))


def platter():
    """A turning record: a dark disc with grooves and a bright label mark."""
    size, count = 200, 8
    palette = [(2, 116, 108), (20, 20, 20), (45, 45, 45), (240, 240, 240), (45, 140, 240)]
    palette += [(0, 0, 0)] * (16 - len(palette))
    frames = []
    for f in range(count):
        frame = []
        turn = 2 * math.pi * f / count
        for y in range(size):
            for x in range(size):
                u, v = x - 99.5, y - 99.5
                d = math.hypot(u, v)
                if d > 98:
                    frame.append(0)
                elif d < 6:
                    frame.append(0)
                elif d < 34:
                    angle = (math.atan2(v, u) - turn) % (2 * math.pi)
                    frame.append(3 if angle < 0.6 else 4)
                else:
                    frame.append(2 if int(d) % 6 == 0 else 1)
        frames.append(frame)
    gif("video/platter.gif", size, frames, palette, 12)


def preview_pictures():
    png("preview/close.png", 16, 16, close_button(WHITE))
    png("preview/close_hot.png", 16, 16, close_button((220, 235, 255)))
    # The audio bar (on the teal background) and its volume pop-up.
    png("video/play.png", 32, 32, round_button(32, BLUE, triangle(16, 15.5, 8)))
    png("video/play_hot.png", 32, 32, round_button(32, (87, 163, 243), triangle(16, 15.5, 8)))
    png("video/pause.png", 32, 32, round_button(32, BLUE, bars(15.5, 15.5, 7)))
    png("video/pause_hot.png", 32, 32, round_button(32, (87, 163, 243), bars(15.5, 15.5, 7)))
    png("video/8-1.png", 19, 16, shape(WHITE, speaker(2, False)))
    png("video/8-2.png", 19, 16, shape((200, 230, 255), speaker(2, False)))
    png("video/8-3.png", 19, 16, shape(WHITE, speaker(0, True)))
    png("video/voicebg.png", 45, 152, bar((0, 0, 0), 45, 152, 6))
    png("video/slider_bg.png", 8, 8, bar((255, 255, 255), 8, 8, 3))
    png("video/slider_fore.png", 8, 8, bar(BLUE, 8, 8, 3))
    png("video/thumb.png", 12, 12, round_button(12, WHITE, lambda x, y: False))
    # The video control bar.
    png("video/play1.png", 64, 64, round_button(64, (0, 0, 0), triangle(32, 31.5, 16)))
    png("video/pause1.png", 64, 64, round_button(64, (0, 0, 0), bars(31.5, 31.5, 14)))
    png("video/bar.png", 8, 60, shape((0, 0, 0), lambda x, y: True))
    png("video/full.png", 20, 20, shape(WHITE, full_mark(True)))
    png("video/nofull.png", 20, 20, shape(WHITE, full_mark(False)))
    png("video/line.png", 1, 18, shape(GREY, lambda x, y: True))
    png("video/16-1.png", 19, 16, shape(WHITE, speaker(2, False)))
    png("video/16-2.png", 19, 16, shape(WHITE, speaker(1, False)))
    png("video/16-3.png", 19, 16, shape(WHITE, speaker(0, True)))
    platter()


def small_document(colour, w, h):
    """A row's page icon: a small page with a folded corner."""
    def pixel(x, y):
        fold = 5
        if x > w - 1 - fold + y:
            return CLEAR
        if x >= w - fold and y < fold:
            return pale(colour, 0.4) + (255,)
        return colour + (255,)
    return pixel


def folder(w, h):
    yellow, tab = (255, 196, 61), (240, 170, 30)

    def pixel(x, y):
        if y < 6:
            return tab + (255,) if x < w * 0.45 and inside_round(w, h, 3, x, y) else CLEAR
        return yellow + (255,) if inside_round(w, h - 0, 3, x, y) else CLEAR
    return pixel


def eye(colour, w=16, h=10):
    def pixel(x, y):
        u, v = (x - 7.5) / 7.5, (y - 4.5) / 4.5
        outline = u * u + v * v
        if math.hypot(x - 7.5, y - 4.5) < 2.2:
            return colour + (255,)
        return colour + (255,) if 0.75 < outline <= 1.0 else CLEAR
    return pixel


def bin_mark(colour, w=12, h=16):
    def pixel(x, y):
        if y < 2:
            return colour + (255,) if 4 <= x <= 7 else CLEAR
        if y < 4:
            return colour + (255,)
        if y >= 5 and 1 <= x <= 10 and (x in (1, 10) or y == h - 1 or x in (4, 7)):
            return colour + (255,)
        return CLEAR
    return pixel


def notice(mark_colour):
    """The notices' picture: a pale box with a mark in it."""
    box = framed((247, 249, 252), (213, 220, 230), 120, 120, 12)

    def pixel(x, y):
        if 40 <= x <= 80 and 50 <= y <= 70 and (y in (50, 70) or x in (40, 80)):
            return mark_colour + (255,)
        return box(x, y)
    return pixel


def picker_pictures():
    types = {5: (120, 144, 156), 30: (0, 150, 136), 6: (43, 87, 154), 7: (33, 115, 70),
             8: (210, 71, 38), 9: (142, 68, 173), 10: (220, 53, 69), 11: (255, 143, 0),
             12: (3, 155, 229)}
    rows = {5: 16, 30: 31, 6: 17, 7: 18, 8: 19, 9: 20, 10: 21, 11: 22, 12: 23}
    for number, colour in types.items():
        png(f"file/{number}.png", 45, 50, document(colour, 45, 50))
        png(f"file/{rows[number]}.png", 15, 17, small_document(colour, 15, 17))
    png("file/3.png", 45, 40, folder(45, 40))
    check = tick(BLUE, 26)
    png("file/4.png", 26, 26,
        lambda x, y: check(x, y) if inside_round(26, 26, 13, x, y) else CLEAR)
    png("file/24.png", 85, 100, framed(pale(BLUE, 0.9), (214, 225, 236), 85, 100, 4))
    png("file/26.png", 160, 40, flat((255, 255, 255), 160, 40, 0))
    png("file/29.png", 290, 35, flat((234, 234, 234), 290, 35, 0))
    png("file/27.png", 120, 120, notice(GREY))
    png("file/28.png", 120, 120, notice(BLUE))
    png("file/13.png", 16, 10, eye(GREY))
    png("file/14.png", 16, 10, eye(BLUE))
    png("file/15.png", 12, 16, bin_mark(GREY))
    png("file/25.png", 12, 16, bin_mark((220, 53, 69)))
    png("file/2-1.png", 140, 36, flat(BLUE, 140, 36, 18))
    png("file/2-2.png", 140, 36, flat((87, 163, 243), 140, 36, 18))
    png("file/2-3.png", 140, 36, flat((190, 200, 212), 140, 36, 18))
    png("file/2-4.png", 90, 36, framed((255, 255, 255), (213, 220, 230), 90, 36, 18))
    png("file/2-5.png", 90, 36, framed((240, 244, 250), (170, 190, 215), 90, 36, 18))


def main():
    preview_pictures()
    picker_pictures()


if __name__ == "__main__":
    main()

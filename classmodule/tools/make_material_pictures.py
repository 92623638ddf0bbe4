#!/usr/bin/env python3
"""Draws the skin pictures of the material windows: the preview's head,
audio bar, video control bar and turning disc (preview/, video/), as small
PNG and GIF files. Run from the repository root: writes under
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


def main():
    preview_pictures()


if __name__ == "__main__":
    main()

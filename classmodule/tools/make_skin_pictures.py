#!/usr/bin/env python3
"""Draws the class module's skin pictures for the notice, mask and waiting
windows (box background, icons, buttons, the waiting box's frame and its
turning mark) as small PNG and GIF files. Run from the repository root:
writes under skin/deskpanel/."""

import math
import os
import struct
import sys

# The suite's one small PNG writer, in the subject tools' picture script.
sys.path.insert(0, os.path.join("classtools", "kitbag", "tools"))
from make_skin_pictures import png as kitbag_png  # noqa: E402

OUT = os.path.join("skin", "deskpanel")


def write(path, data):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def png(path, w, h, pixel):
    kitbag_png(os.path.join(OUT, path), w, h, pixel)


def inside_round(w, h, r, x, y):
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box_background(x, y, w=416, h=216):
    if not inside_round(w, h, 10, x, y):
        return (0, 0, 0, 0)
    if not inside_round(w - 2, h - 2, 9, x - 1, y - 1) or x == 0 or y == 0:
        return (213, 220, 230, 255)  # the border
    if y < 6:
        return (45, 140, 240, 255)  # the top strip
    return (255, 255, 255, 255)


def disc(colour, mark):
    """A 48 x 48 round icon with a white mark drawn by `mark(x, y)`."""
    def pixel(x, y):
        d = math.hypot(x - 23.5, y - 23.5)
        if d > 23.5:
            return (0, 0, 0, 0)
        a = 255 if d < 22.5 else int(255 * (23.5 - d))
        if mark(x, y):
            return (255, 255, 255, a)
        return colour + (a,)
    return pixel


def question_mark(x, y):
    d = math.hypot(x - 24, y - 18)
    arc = 5.5 <= d <= 9 and not (y > 18 and x < 24)
    stem = 21 <= x <= 27 and 24 <= y <= 30
    dot = math.hypot(x - 24, y - 36) <= 3.5
    return arc or stem or dot


def exclamation(x, y):
    return (21 <= x <= 26 and 10 <= y <= 29) or math.hypot(x - 23.5, y - 36) <= 3.5


def cross(x, y):
    u, v = x - 23.5, y - 23.5
    return (abs(u - v) <= 3 or abs(u + v) <= 3) and abs(u) <= 11 and abs(v) <= 11


def close_button(colour):
    def pixel(x, y):
        u, v = x - 7.5, y - 7.5
        if (abs(u - v) <= 1.2 or abs(u + v) <= 1.2) and abs(u) <= 6 and abs(v) <= 6:
            return colour + (255,)
        return (0, 0, 0, 0)
    return pixel


def button(fill, border):
    def pixel(x, y, w=108, h=32):
        if not inside_round(w, h, 16, x, y):
            return (0, 0, 0, 0)
        if not inside_round(w - 2, h - 2, 15, x - 1, y - 1) or x == 0 or y == 0:
            return border + (255,)
        return fill + (255,)
    return pixel


def shadow(x, y, w=316, h=116, s=6):
    """The waiting box's frame: a soft 6-pixel shadow round a white body."""
    dx = max(s - x, x - (w - 1 - s), 0)
    dy = max(s - y, y - (h - 1 - s), 0)
    d = math.hypot(dx, dy)
    if d == 0:
        return (255, 255, 255, 255)
    return (0, 0, 0, max(0, int(60 * (1 - d / s))))


def gif(path, size, frames, palette, delay_cs):
    """An endlessly looping GIF of `frames` (lists of palette indices)."""
    min_code = 4

    def lzw(indices):
        clear, eoi = 1 << min_code, (1 << min_code) + 1
        bits, nbits, out = 0, 0, bytearray()

        def emit(code, size):
            nonlocal bits, nbits
            bits |= code << nbits
            nbits += size
            while nbits >= 8:
                out.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8

        table = {(i,): i for i in range(clear)}
        code_size, next_code = min_code + 1, eoi + 1
        emit(clear, code_size)
        w = ()
        for k in indices:
            wk = w + (k,)
            if wk in table:
                w = wk
                continue
            emit(table[w], code_size)
            if next_code < 4096:
                table[wk] = next_code
                next_code += 1
                if next_code > (1 << code_size) and code_size < 12:
                    code_size += 1
            w = (k,)
        emit(table[w], code_size)
        emit(eoi, code_size)
        if nbits:
            out.append(bits & 0xFF)
        blocks = bytearray()
        for i in range(0, len(out), 255):
            part = out[i:i + 255]
            blocks.append(len(part))
            blocks.extend(part)
        return bytes(blocks) + b"\x00"

    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", size, size, 0xF0 | (min_code - 1), 0, 0)
    for r, g, b in palette:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += b"\x21\xF9\x04\x05" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += bytes((min_code,)) + lzw(frame)
    data += b"\x3B"
    write(path, bytes(data))


def spinner():
    """Eight frames of a ring of eight dots, the brightest one turning."""
    size, count = 44, 8
    palette = [(255, 255, 255)] + [(45 + (255 - 45) * i // 9, 140 + (255 - 140) * i // 9, 240)
                                    for i in range(9)] + [(255, 255, 255)] * 6
    frames = []
    for f in range(count):
        frame = []
        for y in range(size):
            for x in range(size):
                index = 0
                for dot in range(count):
                    angle = 2 * math.pi * dot / count
                    cx, cy = 21.5 + 15 * math.cos(angle), 21.5 + 15 * math.sin(angle)
                    if math.hypot(x - cx, y - cy) <= 4.2:
                        index = 1 + (dot - f) % count
                frame.append(index)
        frames.append(frame)
    gif("common/2.gif", size, frames, palette, 10)


def main():
    png("prompt/1.png", 416, 216, box_background)
    png("prompt/ask.png", 48, 48, disc((45, 140, 240), question_mark))
    png("prompt/fail.png", 48, 48, disc((237, 64, 20), cross))
    png("prompt/notice.png", 48, 48, disc((255, 153, 0), exclamation))
    png("prompt/close.png", 16, 16, close_button((153, 153, 153)))
    png("prompt/close_hot.png", 16, 16, close_button((45, 140, 240)))
    png("prompt/button.png", 108, 32, button((45, 140, 240), (45, 140, 240)))
    png("prompt/button_hot.png", 108, 32, button((87, 163, 243), (87, 163, 243)))
    png("prompt/button_plain.png", 108, 32, button((255, 255, 255), (45, 140, 240)))
    png("prompt/button_plain_hot.png", 108, 32, button((235, 244, 254), (45, 140, 240)))
    png("common/8.png", 316, 116, shadow)
    png("common/1.png", 304, 6, lambda x, y: (45, 140, 240, 255))
    spinner()


if __name__ == "__main__":
    main()

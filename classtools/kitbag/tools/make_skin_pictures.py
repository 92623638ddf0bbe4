#!/usr/bin/env python3
"""Draws Kitbag's skin pictures (timer panel, timer buttons, palette icons,
textbook covers and the chosen mark, the questioning windows' student
placeholder and option looks) as small PNG files. Run from the
repository root: writes under skin/."""

import math
import os
import struct
import zlib


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rounded(w, h, r, x, y):
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def panel(top, bottom):
    def pixel(x, y, w=558, h=334):
        if not rounded(w, h, 18, x, y):
            return (0, 0, 0, 0)
        t = y / (h - 1)
        c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        if y < 50:  # the header band
            c = [max(0, v - 30) for v in c]
        return (*c, 245)
    return pixel


def button(colour, mark):
    def pixel(x, y, s=64):
        d = math.hypot(x - 31.5, y - 31.5)
        if d > 30:
            return (0, 0, 0, 0)
        if mark(x, y):
            return (255, 255, 255, 255)
        return (*colour, 255)
    return pixel


def play(x, y):
    return 24 <= x <= 44 and abs(y - 31.5) <= (44 - x) * 0.6


def pause(x, y):
    return 20 <= y <= 43 and (22 <= x <= 28 or 36 <= x <= 42)


def icon(colour, mark):
    def pixel(x, y):
        if not rounded(64, 64, 12, x, y):
            return (0, 0, 0, 0)
        return (255, 255, 255, 255) if mark(x, y) else (*colour, 255)
    return pixel


ICONS = {
    "放大镜": ((52, 120, 200), lambda x, y: 11 <= math.hypot(x - 28, y - 28) <= 16
            or (abs((x - 28) - (y - 28)) <= 3 and 38 <= x <= 50)),
    "截图": ((90, 160, 90), lambda x, y: (x in range(14, 18) and 10 <= y <= 46)
           or (y in range(42, 46) and 14 <= x <= 50) or (x in range(46, 50) and 18 <= y <= 54)
           or (y in range(18, 22) and 10 <= x <= 50)),
    "计时器": ((220, 120, 40), lambda x, y: 15 <= math.hypot(x - 32, y - 34) <= 19
            or (abs(x - 32) <= 1 and 22 <= y <= 34) or (abs(y - 34) <= 1 and 32 <= x <= 41)),
    "直尺": ((150, 110, 60), lambda x, y: 12 <= x <= 52 and 24 <= y <= 40
           and not (y < 32 and x % 8 in (0, 1, 2, 3, 4) and x % 8 != 0 and x > 12)),
    "量角器": ((120, 80, 170), lambda x, y: y <= 44 and 14 <= math.hypot(x - 32, y - 44) <= 20
            or (40 <= y <= 44 and 12 <= x <= 52)),
    "思维导图": ((40, 150, 160), lambda x, y: math.hypot(x - 32, y - 32) <= 6
             or math.hypot(x - 14, y - 16) <= 4 or math.hypot(x - 50, y - 16) <= 4
             or math.hypot(x - 14, y - 48) <= 4 or math.hypot(x - 50, y - 48) <= 4
             or (abs((x - 32) - (y - 32)) <= 1 and 14 <= x <= 50)
             or (abs((x - 32) + (y - 32)) <= 1 and 14 <= x <= 50)),
    "一题多解": ((200, 70, 90), lambda x, y: (abs(y - 20) <= 2 or abs(y - 32) <= 2
              or abs(y - 44) <= 2) and 16 <= x <= 48),
}


def cover(colour):
    def pixel(x, y, w=65, h=81):
        if x < 7:  # the spine
            return (*[max(0, v - 50) for v in colour], 255)
        if 16 <= x <= 56 and (y in range(14, 18) or y in range(24, 27) or y in range(31, 34)):
            return (255, 255, 255, 255)  # the title lines
        if 22 <= x <= 50 and 46 <= y <= 68:
            return (*[min(255, v + 60) for v in colour], 255)  # the picture
        return (*colour, 255)
    return pixel


def chosen(x, y):
    d = math.hypot(x - 10.5, y - 10.5)
    if d > 10.5:
        return (0, 0, 0, 0)
    tick = (abs((y - 11) - (x - 5)) <= 1 and 5 <= x <= 9) or (abs((y - 14) + (x - 9)) <= 1 and 9 <= x <= 16)
    return (255, 255, 255, 255) if tick else (41, 169, 254, 255)


def placeholder(x, y):
    # A grey head and shoulders on a light disc.
    d = math.hypot(x - 29.5, y - 29.5)
    if d > 29.5:
        return (0, 0, 0, 0)
    head = math.hypot(x - 29.5, y - 23) <= 10
    body = math.hypot((x - 29.5) / 1.5, y - 52) <= 14
    return (168, 178, 190, 255) if head or body else (228, 233, 240, 255)


def option(fill, border):
    def pixel(x, y, s=38):
        if not rounded(s, s, 5, x, y):
            return (0, 0, 0, 0)
        edge = not rounded(s - 4, s - 4, 4, x - 2, y - 2) if 2 <= x < s - 2 and 2 <= y < s - 2 else True
        return (*border, 255) if edge else (*fill, 255)
    return pixel


def delete_mark(x, y):
    d = math.hypot(x - 7.5, y - 7.5)
    if d > 7.5:
        return (0, 0, 0, 0)
    cross = abs((x - 7.5) - (y - 7.5)) <= 1 or abs((x - 7.5) + (y - 7.5)) <= 1
    return (255, 255, 255, 255) if cross and d <= 4.5 else (255, 74, 0, 255)



def main():
    timer = "skin/image/计时器"
    png(f"{timer}/背景1.png", 558, 334, panel((70, 130, 200), (40, 90, 160)))
    png(f"{timer}/背景2.png", 558, 334, panel((230, 150, 70), (200, 100, 40)))
    png(f"{timer}/bk.png", 64, 36, lambda x, y: (20, 24, 32, 255))
    png(f"{timer}/开始-初始.png", 64, 64, button((60, 170, 90), play))
    png(f"{timer}/开始-经过.png", 64, 64, button((90, 200, 120), play))
    png(f"{timer}/暂停-初始拷贝.png", 64, 64, button((200, 90, 60), pause))
    png(f"{timer}/暂停-经过.png", 64, 64, button((230, 120, 90), pause))
    for name, (colour, mark) in ICONS.items():
        png(f"skin/kitbag/{name}.png", 64, 64, icon(colour, mark))
    for i, colour in enumerate(((52, 120, 200), (60, 160, 100), (220, 130, 50))):
        png(f"skin/image/addbook/web{i}.png", 65, 81, cover(colour))
    png("skin/image/addbook/chosen.png", 22, 22, chosen)
    question = "skin/image/随堂提问"
    png(f"{question}/待定.png", 60, 60, placeholder)
    png(f"{question}/选项-选中.png", 38, 38, option((255, 238, 228), (255, 74, 0)))
    png(f"{question}/矩形31拷贝7.png", 38, 38, option((255, 255, 255), (217, 217, 217)))
    png(f"{question}/选项-删除.png", 16, 16, delete_mark)


if __name__ == "__main__":
    main()

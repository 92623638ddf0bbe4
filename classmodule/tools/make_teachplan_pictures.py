#!/usr/bin/env python3
"""Draws the teaching-plan browser's own skin pictures (file/): the tile
hover frame, the package tile, the tree's expanders and selected section
band, and the choosers' arrows, as small PNG files. Run from the repository
root: writes under skin/deskpanel/."""

import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "deskpanel_material_pictures",
    os.path.join("classmodule", "tools", "make_material_pictures.py"))
_materials = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_materials)
png, framed, flat, pale, CLEAR, BLUE, GREY = (_materials.png, _materials.framed, _materials.flat,
                                              _materials.pale, _materials.CLEAR, _materials.BLUE,
                                              _materials.GREY)


def package(w, h):
    """A parcel: a box with a band across it."""
    brown, band = (196, 140, 76), (150, 100, 50)

    def pixel(x, y):
        if not (2 <= x < w - 2 and 6 <= y < h - 2):
            return CLEAR
        if abs(x - w / 2) < 3 or abs(y - (h + 4) / 2) < 2:
            return band + (255,)
        return brown + (255,)
    return pixel


def expander(colour, folded, size=14):
    """A square with a minus (unfolded) or a plus (folded)."""
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return colour + (255,)
        mid = (size - 1) / 2
        if abs(y - mid) < 1 and 3 <= x <= size - 4:
            return colour + (255,)
        if folded and abs(x - mid) < 1 and 3 <= y <= size - 4:
            return colour + (255,)
        return CLEAR
    return pixel


def arrow(colour, up, w=12, h=7):
    def pixel(x, y):
        row = h - 1 - y if up else y
        return colour + (255,) if abs(x - (w - 1) / 2) <= (w / 2) - row * (w / 2) / h else CLEAR
    return pixel


def main():
    png("file/43.png", 85, 100, framed(pale(BLUE, 0.95), (214, 225, 236), 85, 100, 4))
    png("file/49.png", 45, 50, package(45, 50))
    png("file/45-1.png", 14, 14, expander(GREY, False))
    png("file/45-2.png", 14, 14, expander(BLUE, False))
    png("file/46-1.png", 14, 14, expander(GREY, True))
    png("file/46-2.png", 14, 14, expander(BLUE, True))
    png("file/51.png", 200, 25, flat(pale(BLUE, 0.85), 200, 25, 0))
    png("file/54.png", 12, 7, arrow(GREY, False))
    png("file/55.png", 12, 7, arrow(GREY, True))


if __name__ == "__main__":
    main()

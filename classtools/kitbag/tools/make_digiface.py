#!/usr/bin/env python3
"""Builds the timer's seven-segment font "Digiface" (digits, ':' and a blank)
as skin/Digiface.ttf. Needs python3-fonttools. Run from the repository root."""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000
ADVANCE = 600
# Segment boxes (x0, y0, x1, y1) in font units: a top, b top right, c bottom
# right, d bottom, e bottom left, f top left, g middle.
T = 80  # stroke
SEG = {
    "a": (110, 620, 490, 620 + T),
    "b": (490, 380, 490 + T, 620),
    "c": (490, 80, 490 + T, 320),
    "d": (110, 0, 490, T),
    "e": (30, 80, 30 + T, 320),
    "f": (30, 380, 30 + T, 620),
    "g": (110, 310, 490, 310 + T),
}
DIGITS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def glyph(boxes):
    pen = TTGlyphPen(None)
    for b in boxes:
        box(pen, *b)
    return pen.glyph()


def main():
    names = {"0": "zero", "1": "one", "2": "two", "3": "three", "4": "four", "5": "five",
             "6": "six", "7": "seven", "8": "eight", "9": "nine"}
    order = [".notdef", "space", "colon"] + [names[d] for d in "0123456789"]
    glyphs = {".notdef": glyph([(50, 0, 550, 700)]), "space": glyph([]),
              "colon": glyph([(160, 150, 160 + T, 150 + T), (160, 450, 160 + T, 450 + T)])}
    for d, segs in DIGITS.items():
        glyphs[names[d]] = glyph([SEG[s] for s in segs])
    cmap = {ord(" "): "space", ord(":"): "colon"}
    cmap.update({ord(d): names[d] for d in "0123456789"})
    metrics = {n: (ADVANCE, 0) for n in order}
    metrics["colon"] = (400, 0)

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Digiface", "styleName": "Regular",
                       "uniqueFontIdentifier": "Digiface Regular 1.0",
                       "fullName": "Digiface", "psName": "Digiface-Regular",
                       "version": "Version 1.0"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save("skin/Digiface.ttf")


if __name__ == "__main__":
    main()

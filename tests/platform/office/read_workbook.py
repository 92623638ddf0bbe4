#!/usr/bin/env python3
"""Prints what an .xlsx workbook holds as JSON, for the tests: every sheet's
name, its written cells (text, horizontal alignment, font size) and its
column widths."""

import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                cells[cell.coordinate] = {
                    "text": str(cell.value),
                    "align": cell.alignment.horizontal or "",
                    "size": float(cell.font.sz) if cell.font and cell.font.sz else 0.0,
                }
        widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items() if dim.width}
        sheets.append({"name": sheet.title, "cells": cells, "widths": widths})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])

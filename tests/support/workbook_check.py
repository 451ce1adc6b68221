#!/usr/bin/env python3
"""Reads a member workbook with openpyxl, a reader independent of the one
that wrote it, and checks it against the rows it should hold.

    workbook_check.py WORKBOOK EXPECTED

EXPECTED is a JSON list of rows, each [nickname, QQ number, e-mail] as a
spreadsheet shows them. Prints what differs and exits with status 1, or
exits with 0.
"""
import json
import re
import sys
import unicodedata

import openpyxl

SHEET = "群成员"
HEADER = ["昵称", "QQ号", "邮箱"]
ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def shown(value):
    """The text a spreadsheet shows for a cell's value. openpyxl leaves the
    file format's escapes "_xHHHH_" as stored; Excel reads each as the
    character numbered HHHH ("_x005F_" is the '_' of a literal one)."""
    if value is None:
        return ""
    return ESCAPE.sub(lambda match: chr(int(match.group(1), 16)), value)


def display_width(text):
    """Columns the text takes: two for a wide (Chinese) character."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def problems(book, expected):
    if book.sheetnames != [SHEET]:
        yield f"sheets are {book.sheetnames}, not [{SHEET!r}]"
    sheet = book.worksheets[0]
    rows = list(sheet.iter_rows())
    if not rows:
        yield "the sheet is empty"
        return
    header, data = rows[0], rows[1:]
    if [cell.value for cell in header] != HEADER:
        yield f"header is {[cell.value for cell in header]}"
    if not all(cell.font.b for cell in header):
        yield "header is not bold"
    if sheet.freeze_panes != "A2":
        yield f"frozen at {sheet.freeze_panes}, not below the header"
    if sheet.max_column != len(HEADER):
        yield f"{sheet.max_column} columns"
    if len(data) != len(expected):
        yield f"{len(data)} rows below the header, not {len(expected)}"
    for number, (cells, want) in enumerate(zip(data, expected), start=2):
        got = [shown(cell.value) for cell in cells]
        if got != want:
            yield f"row {number}: {got!r} is not {want!r}"
        for cell in cells:
            if cell.value is not None and cell.data_type != "s":
                yield f"{cell.coordinate} is no text cell (type {cell.data_type})"
            if cell.number_format != "@":
                yield f"{cell.coordinate} has the number format {cell.number_format!r}, not text"
    for column, letter in enumerate("ABC"):
        need = max(display_width(row[column]) for row in [HEADER] + expected)
        width = sheet.column_dimensions[letter].width
        if not need <= width <= min(need + 4, 256):
            yield f"column {letter} is {width} wide for content {need} wide"


def main():
    workbook, expected_file = sys.argv[1:]
    with open(expected_file, encoding="utf-8") as file:
        expected = json.load(file)
    found = list(problems(openpyxl.load_workbook(workbook), expected))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

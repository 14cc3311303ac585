"""Reads an xlsx workbook of qpwview back with openpyxl and pandas and checks
it cell for cell against qpwview's JSON form of the same notebook.

    check_workbook.py JSON XLSX [NAME...]

NAME...: the worksheet names expected, in order (default: the section names
of the JSON form).

Checks the worksheet names, the column widths, every cell's value and type
(dates are dates), number format code, font attributes and alignment, no cell
where the notebook has none, and one picture at its nominal size on the
worksheet of each graph. Prints "ok: ..." and exits 0, or lists the
differences and exits 1.
"""
import datetime
import io
import json
import math
import re
import sys

import openpyxl
import pandas
from openpyxl.utils.datetime import to_excel
from openpyxl.utils.escape import unescape
from PIL import Image

# The number format code of each display type, flags and precision the test
# notebooks use.
FORMATS = {
    (0, 0, 0): "General",
    (0, 8, 3): "#,##0.000;(#,##0.000)",
    (1, 0, 1): "$0.0;($0.0)",
    (1, 8, 0): "$#,##0;($#,##0)",
    (1, 8, 2): "$#,##0.00;($#,##0.00)",
    (2, 0, 1): "0.0%",
    (2, 0, 3): "0.000%",
    (3, 0, 2): "0.00E+00",
    (4, 0, 0): "0",
    (4, 0, 2): "0.00",
    (4, 8, 0): "#,##0;(#,##0)",
    (4, 8, 2): "#,##0.00;(#,##0.00)",
    (5, 0x20000, 0): "hh:mm",
    (5, 0xA0C900, 2201): "ddd dd/mm/yyyy",
    (5, 0x232800, 18000): "dd-mmm-yy hh:mm",
    (5, 0x40400, 4096): "hh:mm:ss.00",
    (6, 0x202200, 80): "dd-mmm",
    (6, 0x204100, 136): "mm/dd",
    (6, 0x212200, 1616): "dd-mmm-yy",
    (6, 0x214100, 1672): "mm/dd/yy",
    (6, 0x12200, 1032): "mmm-yy",
    (7, 0x20000, 4096): "hh:mm",
    (7, 0x40000, 4096): "hh:mm:ss",
    (7, 0xA0000, 4096): "hh:mm AM/PM",
    (7, 0xC0000, 4096): "hh:mm:ss AM/PM",
}
WORKBOOK_ORIGIN = 2415019
# The day after 31 December 9999: the workbook's dates end before it.
WORKBOOK_END = 2958466
# The most characters a cell holds, as qpwview counts them (an underscore that
# starts an escape, written escaped, counts seven).
CELL_TEXT_LIMIT = 32767
ESCAPE = re.compile(r"_x[0-9A-Fa-f]{4}_")
ALIGNMENTS = {0: "left", 1: "right", 2: "center"}
PIXELS_PER_COLUMN = 64  # a column of the default width
PIXELS_PER_ROW = 20
EMU_PER_PIXEL = 9525

problems = []


def problem(where, text):
    problems.append(f"{where}: {text}")


def column_width(sheet, column):
    for dims in sheet.column_dimensions.values():
        if dims.min <= column <= dims.max:
            return dims.width
    return None


def check_style(where, cell, expected):
    attributes = expected["attributes"]
    font = cell.font
    for bit, name, actual in ((1, "bold", bool(font.b)), (2, "italic", bool(font.i)),
                              (4, "underline", font.u == "single"),
                              (8, "strike-out", bool(font.strike))):
        if actual != bool(attributes & bit):
            problem(where, f"{name} is {actual}, the notebook's attributes are {attributes}")
    alignment = ALIGNMENTS.get(expected["alignment"])
    if cell.alignment.horizontal != alignment:
        problem(where, f"alignment {cell.alignment.horizontal}, expected {alignment}")


def cell_text(text):
    """The text a workbook's cell holds of a notebook's text."""
    handed = 0
    for i, char in enumerate(text):
        handed += 7 if ESCAPE.match(text, i) else 1
        if handed > CELL_TEXT_LIMIT:
            return text[:i]
    return text


def is_date_code(code):
    return any(part in code for part in ("d", "m", "y", "h", "s")) and code != "General"


def check_number(where, cell, expected, origin):
    key = (expected["displayType"], expected["flags"], expected["precision"])
    code = FORMATS.get(key)
    if code is None:
        problem(where, f"no expected code for display fields {key}")
        return
    value = expected["value"]
    finite = value is not None and not (isinstance(value, float) and not math.isfinite(value))
    if finite and is_date_code(code):
        # A day number the workbook's dates do not hold: the number, in general.
        serial = value + origin - WORKBOOK_ORIGIN
        day = "d" in code or "y" in code
        if not ((1 if day else 0) <= serial < WORKBOOK_END):
            code = "General"
    if cell.number_format != code:
        problem(where, f"number format {cell.number_format!r}, expected {code!r}")
    if not finite:
        return
    is_date = is_date_code(code)
    actual = cell.value
    if is_date:
        if not isinstance(actual, (datetime.datetime, datetime.date, datetime.time)):
            problem(where, f"{actual!r} is no date or time")
            return
        serial = value + origin - WORKBOOK_ORIGIN
        if isinstance(actual, datetime.time):
            # A time of day alone: the serial's fraction (openpyxl reads 0 <= serial < 1 so).
            back = (actual.hour * 3600 + actual.minute * 60 + actual.second +
                    actual.microsecond / 1e6) / 86400
        else:
            back = to_excel(actual)
        # openpyxl reads the days before 1 March 1900 a day apart from the format.
        if abs(back - serial) > 1e-6 and not (0 < serial < 61):
            problem(where, f"date {actual!r} is serial {back}, expected {serial}")
        return
    if isinstance(actual, bool) or not isinstance(actual, (int, float)):
        problem(where, f"{actual!r} is no number")
    elif actual != value:
        problem(where, f"value {actual!r}, expected {value!r}")


def check_sheet(sheet, section, origin):
    label = sheet.title
    first = section["firstColumn"]
    for index, column in enumerate(section["columns"]):
        width = column_width(sheet, first + index + 1)
        if width is None or abs(width - column["width"] - 0.71) > 0.01:
            problem(f"{label} column {column['name']}", f"width {width}, expected "
                    f"{column['width']} characters")
    expected_cells = 0
    for r, row in enumerate(section["rows"]):
        for c, expected in enumerate(row):
            cell = sheet.cell(row=r + 1, column=first + c + 1)
            where = f"{label}!{cell.coordinate}"
            if expected is None:
                if cell.value is not None:
                    problem(where, f"{cell.value!r} where the notebook has no cell")
                continue
            check_style(where, cell, expected)
            if expected["kind"] == "text":
                expected_cells += 1 if expected["value"] else 0
                # openpyxl hands the format's escapes (_xHHHH_) on undecoded.
                if unescape(cell.value or "") != cell_text(expected["value"]):
                    problem(where, f"text {cell.value!r}, expected {expected['value']!r}")
            else:
                expected_cells += 1
                check_number(where, cell, expected, origin)
    filled = sum(1 for row in sheet.iter_rows() for cell in row if cell.value is not None)
    if filled != expected_cells:
        problem(label, f"{filled} cells with a value, the notebook has {expected_cells}")
    return expected_cells


def check_graph(sheet):
    images = sheet._images
    if len(images) != 1:
        problem(sheet.title, f"{len(images)} pictures, expected one")
        return
    image = images[0]
    data = image._data()
    with Image.open(io.BytesIO(data)) as png:
        size = png.size
    anchor = image.anchor
    shown = ((anchor.to.col - anchor._from.col) * PIXELS_PER_COLUMN +
             (anchor.to.colOff - anchor._from.colOff) / EMU_PER_PIXEL,
             (anchor.to.row - anchor._from.row) * PIXELS_PER_ROW +
             (anchor.to.rowOff - anchor._from.rowOff) / EMU_PER_PIXEL)
    # The PNG at twice the nominal size, shown at the nominal size.
    if abs(shown[0] * 2 - size[0]) > 2 or abs(shown[1] * 2 - size[1]) > 2:
        problem(sheet.title, f"a picture of {size} shown at {shown}")


def main():
    notebook = json.load(open(sys.argv[1], encoding="utf-8"))
    path = sys.argv[2]
    names = sys.argv[3:] or [section["name"] for section in notebook["sections"]]
    workbook = openpyxl.load_workbook(path)
    description = workbook.properties.description or ""
    if notebook["complete"] != (description == ""):
        problem("properties", f"the comments say {description!r} of a notebook read "
                f"{'to its end' if notebook['complete'] else 'in part'}")
    titles = [sheet.title for sheet in workbook.worksheets]
    if titles != names:
        problem("worksheets", f"{titles}, expected {names}")
    frames = pandas.read_excel(path, sheet_name=None, header=None)
    if list(frames) != titles:
        problem("pandas", f"reads the worksheets {list(frames)}")
    cells = 0
    for sheet, section in zip(workbook.worksheets, notebook["sections"]):
        if section["type"] == "sheet":
            cells += check_sheet(sheet, section, notebook["dateOrigin"])
            counted = int(frames[sheet.title].notna().sum().sum()) if sheet.title in frames else 0
            if sheet.max_row > 1 or sheet.max_column > 1 or sheet["A1"].value is not None:
                if counted != sum(1 for row in sheet.iter_rows() for c in row
                                  if c.value is not None):
                    problem(sheet.title, f"pandas reads {counted} values")
        else:
            check_graph(sheet)
    if problems:
        print("\n".join(problems))
        return 1
    print(f"ok: {len(titles)} worksheets, {cells} cells")
    return 0


if __name__ == "__main__":
    sys.exit(main())

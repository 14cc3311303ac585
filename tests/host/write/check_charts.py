"""Reads the charts of an xlsx workbook of qpwview back, with openpyxl's chart
objects and the chart parts of the package, and checks them chart for chart
against the graph descriptions of qpwview's JSON form of the same notebook.

    check_charts.py JSON XLSX chart|picture|both

The worksheets follow the JSON's sections in order. For each graph: a chart
(unless "picture") of the kind its family calls for, one series per series
whose sheet was written (a single pie: the first), each referring to its
cells; the series names, the colours, the titles, axis titles and legend;
the bounds of a manual scale; no chart for a type that is not drawn; a
picture unless "chart". Prints "ok: ..." and exits 0, or lists the
differences and exits 1.
"""
import json
import posixpath
import re
import sys
import zipfile

import openpyxl
from openpyxl.chart.chartspace import ChartSpace
from openpyxl.xml.functions import fromstring

# The family of each graph type code 0-44 (as the library draws them), and
# what the chart of each family is.
FAMILY_LETTERS = "lBPAALSBBB-bLsApbAblMBmbssbLBABBBLABBlAAPBpbl"
FAMILIES = {"l": "markers", "L": "line with markers", "B": "bar", "b": "bar",
            "S": "stacked bar", "s": "stacked bar", "A": "area", "P": "pie", "p": "pie",
            "M": "several pies", "m": "several pies", "-": "none"}
CHARTS = {"bar": ("BarChart", "clustered"), "stacked bar": ("BarChart", "stacked"),
          "line with markers": ("LineChart", "standard"), "markers": ("LineChart", "standard"),
          "area": ("AreaChart", "stacked"), "pie": ("PieChart", None),
          "several pies": ("DoughnutChart", None)}
LEGENDS = {"below": "b", "right": "r", "none": None}
NS = {"c": "http://schemas.openxmlformats.org/drawingml/2006/chart"}
# The preset patterns of the hatch styles 0-5.
HATCHES = ["ltHorz", "ltVert", "ltDnDiag", "ltUpDiag", "smGrid", "openDmnd"]

problems = []


def problem(where, what):
    problems.append(f"{where}: {what}")


def family_of(code):
    return FAMILIES[FAMILY_LETTERS[code]] if 0 <= code < len(FAMILY_LETTERS) else "none"


def column_name(n):
    name = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        name = chr(65 + r) + name
    return name


def parse_range(text):
    cells = [re.fullmatch(r"([A-Z]+)(\d+)", c).groups() for c in text.split(":")]
    if len(cells) == 1:
        cells.append(cells[0])

    def number(letters):
        n = 0
        for ch in letters:
            n = n * 26 + ord(ch) - 64
        return n - 1
    (c1, r1), (c2, r2) = cells
    return number(c1), int(r1) - 1, number(c2), int(r2) - 1


def sheet_ref(name):
    return "'" + name.replace("'", "''") + "'"


def values_ref(sheet, text):
    c1, r1, c2, r2 = parse_range(text)

    def ref(ca, ra, cb, rb):
        first = f"${column_name(ca)}${ra + 1}"
        last = f"${column_name(cb)}${rb + 1}"
        return sheet_ref(sheet) + "!" + (first if first == last else first + ":" + last)
    if r1 == r2 or c1 == c2:
        return ref(c1, r1, c2, r2)
    return "(" + ",".join(ref(c, r1, c, r2) for c in range(c1, c2 + 1)) + ")"


def rich_text(title):
    if title is None or title.tx is None or title.tx.rich is None:
        return ""
    return "".join(r.t for p in title.tx.rich.p for r in (p.r or []))


def chart_parts(package, workbook):
    """The chart parts of each worksheet, by title, from the package's
    relationships."""
    def rels(part):
        folder, name = posixpath.split(part)
        path = posixpath.join(folder, "_rels", name + ".rels")
        if path not in package.namelist():
            return []
        tree = fromstring(package.read(path))
        return [(r.get("Type").rsplit("/", 1)[-1],
                 posixpath.normpath(posixpath.join(folder, r.get("Target"))))
                for r in tree]
    parts = {}
    for index, sheet in enumerate(workbook.worksheets):
        found = []
        for kind, drawing in rels(f"xl/worksheets/sheet{index + 1}.xml"):
            if kind == "drawing":
                found += [target for k, target in rels(drawing) if k == "chart"]
        parts[sheet.title] = found
    return parts


def check_chart(where, graph, chart, space, part_xml, sheet_names):
    family = graph["family"]
    kind, grouping = CHARTS[family]
    if type(chart).__name__ != kind:
        problem(where, f"a {type(chart).__name__} for a {family} graph")
    if grouping is not None and chart.grouping != grouping:
        problem(where, f"grouping {chart.grouping}, expected {grouping}")
    expected = [s for s in graph["series"] if s["sheet"] is not None]
    if family == "pie":
        expected = [s for s in graph["series"][:1] if s["sheet"] is not None]
    if len(chart.series) != len(expected):
        problem(where, f"{len(chart.series)} series, expected {len(expected)}")
    formulas = [f.text for f in fromstring(part_xml).iterfind(".//c:val/c:numRef/c:f", NS)]
    # Categories are the graph's texts: referred to as texts, never as numbers.
    if fromstring(part_xml).find(".//c:cat/c:numRef", NS) is not None:
        problem(where, "categories referred to as numbers")
    for i, (s, want) in enumerate(zip(chart.series, expected)):
        ref = values_ref(want["sheet"], want["range"])
        if s.val.numRef.f != ref or i >= len(formulas) or formulas[i] != ref:
            problem(where, f"series {i + 1} refers to {s.val.numRef.f}, expected {ref}")
        name = s.tx.v if s.tx is not None else ""
        if name != want["name"]:
            problem(where, f"series {i + 1} named {name!r}, expected {want['name']!r}")
        colour = want["colour"][1:].upper()
        if family in ("pie", "several pies"):
            shown = [p.spPr.solidFill.srgbClr for p in s.dPt]
            slices = [c[1:].upper() for c in graph["sliceColours"]]
            if shown != slices:
                problem(where, f"slices {shown}, expected {slices}")
        elif family in ("line with markers", "markers"):
            marker = s.marker.spPr.solidFill.srgbClr if s.marker and s.marker.spPr else None
            line = s.spPr.ln
            if marker != colour:
                problem(where, f"series {i + 1} markers {marker}, expected {colour}")
            if family == "markers" and not line.noFill:
                problem(where, f"series {i + 1} has a line, the graph none")
            if family != "markers" and line.solidFill.srgbClr != colour:
                problem(where, f"series {i + 1} line {line.solidFill.srgbClr}, expected {colour}")
        elif want["hatch"] is not None:
            pattern = s.spPr.pattFill
            shown = (pattern.prst, pattern.fgClr.srgbClr) if pattern else None
            if shown != (HATCHES[want["hatch"]], colour):
                problem(where, f"series {i + 1} hatched {shown}, expected "
                        f"{(HATCHES[want['hatch']], colour)}")
        elif s.spPr.solidFill.srgbClr != colour:
            problem(where, f"series {i + 1} filled {s.spPr.solidFill.srgbClr}, expected {colour}")
    title = " - ".join(t for t in (graph["title"], graph["subtitle"]) if t)
    if rich_text(space.chart.title) != title:
        problem(where, f"title {rich_text(space.chart.title)!r}, expected {title!r}")
    legend = space.chart.legend.legendPos if space.chart.legend is not None else None
    if family not in ("pie", "several pies") and legend != LEGENDS[graph["legend"]]:
        problem(where, f"legend {legend}, expected {graph['legend']}")
    if family in ("pie", "several pies"):
        return
    axes = {type(a).__name__: a for a in space.chart.plotArea._axes}
    for name, key in (("TextAxis", "xTitle"), ("NumericAxis", "yTitle")):
        shown = rich_text(axes[name].title) if name in axes else ""
        if shown != graph[key]:
            problem(where, f"{key} {shown!r}, expected {graph[key]!r}")
    value_axis = axes["NumericAxis"]
    scaling = value_axis.scaling
    axis = graph["valueAxis"]
    if axis["scale"] == "manual":
        bounds = (scaling.min, scaling.max)
        if bounds != (axis["min"], axis["max"]):
            problem(where, f"value axis {bounds}, expected {(axis['min'], axis['max'])}")
        if axis["step"] > 0 and value_axis.majorUnit != axis["step"]:
            problem(where, f"major unit {value_axis.majorUnit}, expected {axis['step']}")
    elif scaling.min is not None or scaling.max is not None:
        problem(where, "an automatic scale with bounds")


def main():
    json_path, xlsx_path, mode = sys.argv[1:4]
    with open(json_path, encoding="utf-8") as f:
        sections = json.load(f)["sections"]
    workbook = openpyxl.load_workbook(xlsx_path)
    package = zipfile.ZipFile(xlsx_path)
    parts = chart_parts(package, workbook)
    sheet_names = [s["name"] for s in sections if s["type"] == "sheet"]
    charts = graphs = 0
    if len(workbook.worksheets) != len(sections):
        problem(xlsx_path, f"{len(workbook.worksheets)} worksheets for {len(sections)} sections")
    for section, sheet in zip(sections, workbook.worksheets):
        if section["type"] != "graph":
            if sheet._charts:
                problem(sheet.title, "a chart on a sheet's worksheet")
            continue
        graphs += 1
        where = sheet.title
        if section["family"] != family_of(section["graphType"]):
            problem(where, f"family {section['family']} for type {section['graphType']}")
        pictures = len(sheet._images)
        if pictures != (0 if mode == "chart" else 1):
            problem(where, f"{pictures} pictures")
        wants_chart = mode != "picture" and section["family"] != "none" and any(
            s["sheet"] is not None for s in section["series"][:1 if section["family"] == "pie"
                                                              else None])
        if len(sheet._charts) != (1 if wants_chart else 0) or len(parts[where]) != len(
                sheet._charts):
            problem(where, f"{len(sheet._charts)} charts, {len(parts[where])} chart parts")
            continue
        if not wants_chart:
            continue
        charts += 1
        xml = package.read(parts[where][0])
        space = ChartSpace.from_tree(fromstring(xml))
        check_chart(where, section, sheet._charts[0], space, xml, sheet_names)
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"ok: {graphs} graphs, {charts} charts")


main()

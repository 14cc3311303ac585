"""Graphs as data: their description and their plotted values, checked
against qpwview's JSON of the same notebook."""

import math
import re

import qpwfilter
from conftest import SAMPLE, qpwview_json


def graphs_and_sheets(doc):
    sections = doc["sections"]
    return ([s for s in sections if s["type"] == "graph"],
            {s["name"]: s for s in sections if s["type"] == "sheet"})


def test_each_graph_described_as_qpwview_describes_it():
    graphs, _ = graphs_and_sheets(qpwview_json(SAMPLE))
    with qpwfilter.open(SAMPLE) as nb:
        assert len(nb.graphs) == len(graphs)
        for g, j in zip(nb.graphs, graphs):
            assert (g.name, g.type, g.type_code, g.three_d) == \
                (j["name"], j["family"], j["graphType"], j["threeD"])
            assert (g.title, g.subtitle, g.x_title, g.y_title) == \
                (j["title"], j["subtitle"], j["xTitle"], j["yTitle"])
            assert g.categories == j["categories"]
            axis = j["valueAxis"]
            assert g.value_axis == (axis["scale"], axis["min"], axis["max"], axis["step"])
            assert [(s.name, s.sheet.name, s.range, s.colour) for s in g.series] == \
                [(s["name"], s["sheet"], s["range"], s["colour"]) for s in j["series"]]


def cell_values(sheet, text, count):
    """The values of a range's cells, down each column, from a JSON sheet:
    NaN for a cell without a number and for points past the range."""
    (c1, r1), (c2, r2) = [
        (sum((ord(ch) - 64) * 26 ** i for i, ch in enumerate(reversed(letters))) - 1, int(row) - 1)
        for letters, row in re.findall(r"([A-Z]+)(\d+)", text)]
    values = []
    for column in range(c1, c2 + 1):
        for row in range(r1, r2 + 1):
            cells = sheet["rows"][row] if row < len(sheet["rows"]) else []
            cell = cells[column] if column < len(cells) else None
            number = cell is not None and cell["kind"] != "text"
            values.append(float(cell["value"]) if number else math.nan)
    values = values[:count]
    return values + [math.nan] * (count - len(values))


def test_to_pandas_is_the_cells_of_each_range():
    _, sheets = graphs_and_sheets(qpwview_json(SAMPLE))
    with qpwfilter.open(SAMPLE) as nb:
        for g in nb.graphs:
            frame = g.to_pandas()
            assert list(frame.index) == g.categories
            assert list(frame.columns) == [s.name for s in g.series]
            for i, s in enumerate(g.series):
                want = cell_values(sheets[s.sheet.name], s.range, len(g.categories))
                got = list(frame.iloc[:, i])
                assert len(got) == len(want)
                assert all(a == b or (math.isnan(a) and math.isnan(b))
                           for a, b in zip(got, want)), (g.name, s.name, got, want)

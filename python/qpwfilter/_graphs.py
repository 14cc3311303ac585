"""The parts of qpwfilter.Graph read from a graph's description: its type,
series and value axis, and the values it plots as a DataFrame."""

import collections as _collections

GraphSeries = _collections.namedtuple("GraphSeries", "name sheet range colour")
GraphSeries.__doc__ = """A series of a graph: name (its legend text, "" when
it has none), sheet (the Sheet its cells are on, or None when the notebook
read gave no such sheet), range ("B2:E2", its cells on that sheet, taken down
each column, column after column) and colour ("#rrggbb")."""

ValueAxis = _collections.namedtuple("ValueAxis", "scale min max step")
ValueAxis.__doc__ = """The value axis as the graph draws it: scale
("automatic" or "manual": fixed by the notebook), min, max and step."""


def series_of(description, sheets):
    return [GraphSeries(s["name"], None if s["sheet"] is None else sheets[s["sheet"]],
                        s["range"], s["colour"])
            for s in description["series"]]


def value_axis_of(description):
    a = description["value_axis"]
    return ValueAxis(a["scale"], a["min"], a["max"], a["step"])


def plotted_frame(description, sheets):
    """The values the graph plots: a column per series (its name, or "Series
    N"), a row per category (the category labels as the index, or 1, 2, ...),
    read from the cells of each series' range. A cell with no number (text,
    or no cell) is NaN; a series whose sheet was not read is all NaN."""
    import numpy
    import pandas
    count = len(description["categories"])
    series = description["series"]
    values = numpy.full((count, len(series)), numpy.nan)
    by_sheet = _collections.defaultdict(list)
    for i, s in enumerate(series):
        if s["sheet"] is not None:
            by_sheet[s["sheet"]].append(i)
    for sheet, members in by_sheet.items():
        for cell in sheets[sheet].cells():
            if cell.kind == "text":
                continue
            row, column = cell.row - 1, cell.column - 1
            for i in members:
                s = series[i]
                if not (s["first_row"] <= row <= s["last_row"] and
                        s["first_column"] <= column <= s["last_column"]):
                    continue
                height = s["last_row"] - s["first_row"] + 1
                k = height * (column - s["first_column"]) + row - s["first_row"]
                if k < count:
                    values[k, i] = cell.value
    labels = description["categories"]
    index = (pandas.Index(labels, name="category") if any(labels) else
             pandas.RangeIndex(1, count + 1, name="category"))
    names = [s["name"] or f"Series {i + 1}" for i, s in enumerate(series)]
    return pandas.DataFrame(values, index=index, columns=pandas.Index(names, dtype=object))

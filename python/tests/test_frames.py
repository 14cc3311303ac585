"""Sheets as DataFrames, checked against qpwview's JSON of the same file."""

import datetime
import math
import os

import numpy
import pandas
import pytest

import qpwfilter
from conftest import DATE_DMY, SAMPLE, TIME_HMS, qpwview, qpwview_json


def expected_rows(sheet_json, form):
    """{(row from 1, column index): value} of a JSON sheet's non-blank cells."""
    cells = {}
    for r, row in enumerate(sheet_json["rows"]):
        for c, cell in enumerate(row):
            if cell is not None:
                cells[(r + 1, c)] = cell[form]
    return cells


def same(got, want):
    if isinstance(got, float) and want in ("nan", "inf", "-inf"):
        want = float(want)  # JSON spells what is no number as a string
    if isinstance(want, float) and math.isnan(want):
        return isinstance(got, float) and math.isnan(got)
    return got == want and type(got) is not bool


def same_moment(got, serial):
    """A date within the day of its serial (counted from 30 December 1899, the
    origin the library sends), a time of day within a millisecond of its
    serial's fraction."""
    if isinstance(got, datetime.timedelta):
        return abs(got.total_seconds() - (serial % 1) * 86400) < 0.001
    days = (got - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
    return -0.001 / 86400 <= serial - days < 1


def check_against_json(path):
    sheets = [s for s in qpwview_json(path)["sections"] if s["type"] == "sheet"]
    frames = qpwfilter.read_notebook(path, values="raw")
    shown = qpwfilter.read_notebook(path, values="shown")
    assert len(frames) == len(sheets)
    for sheet_json, (name, frame), shown_frame in zip(sheets, frames.items(), shown.values()):
        raw = expected_rows(sheet_json, "value")
        texts = expected_rows(sheet_json, "shown")
        assert name == (sheet_json["name"] or name)
        width = 1 + max((c for _, c in raw), default=-1)
        assert list(frame.columns) == [c["name"] for c in sheet_json["columns"][:width]]
        assert list(frame.index) == list(range(1, 1 + max((r for r, _ in raw), default=0)))
        for (row, col), value in raw.items():
            got = frame.iat[row - 1, col]
            if isinstance(got, (datetime.datetime, datetime.timedelta)):
                assert same_moment(got, value), (name, row, col, got, value)
                continue
            got = got.item() if isinstance(got, numpy.generic) else got
            assert same(got, value), (name, row, col, got, value)
            assert shown_frame.iat[row - 1, col] == texts[(row, col)]
        not_numbers = sum(1 for v in raw.values() if v == "nan")
        assert frame.isna().sum().sum() == frame.size - len(raw) + not_numbers


def test_the_sample_against_its_json():
    check_against_json(SAMPLE)


def test_builder_notebooks_against_their_json(build, write):
    for seed in (1, 2, 3):
        check_against_json(write(build.random_notebook(seed), f"random-{seed}.qpw"))


def test_columns_take_the_one_dtype_that_holds_them(build, write):
    date, time = 1, 2  # style numbers
    cells = [("int", 0, 0, 1), ("int", 0, 1, 2), ("int", 0, 2, 3),         # A int64
             ("int", 1, 0, 1), ("float", 1, 2, 2.5),                       # B float64, NaN
             ("float", 2, 0, 36526, date), ("float", 2, 2, 36527, date),     # C dates
             ("float", 3, 1, 0.5, time),                                   # D times
             ("int", 4, 0, 7), ("label", 4, 1, b"seven"),                  # E objects
             ("float", 5, 0, 36526.25, date), ("label", 5, 1, b"x"),       # F date, text
             ("float", 6, 0, 36526, date), ("float", 6, 1, 2958465, date)]  # G past 2262
    path = write(build.notebook([("Types", cells)], styles=[(DATE_DMY, 0, 0), (TIME_HMS, 0, 0)]))
    df = qpwfilter.read_notebook(path, sheet_name="Types")
    assert [str(t) for t in df.dtypes] == ["int64", "float64", "datetime64[ns]",
                                          "timedelta64[ns]", "object", "object", "object"]
    assert df.index.tolist() == [1, 2, 3]
    assert df.at[1, "B"] == 1.0 and math.isnan(df.at[2, "B"]) and df.at[3, "B"] == 2.5
    assert df["C"].tolist() == [pandas.Timestamp("2000-01-01"), pandas.NaT,
                                pandas.Timestamp("2000-01-02")]
    assert df.at[2, "D"] == pandas.Timedelta(hours=12)
    assert df["E"].tolist() == [7, "seven", None]
    assert df["F"].tolist() == [datetime.datetime(2000, 1, 1, 6), "x", None]  # the time kept
    assert df["G"].tolist() == [datetime.datetime(2000, 1, 1), datetime.datetime(9999, 12, 31),
                                None]


def test_the_sample_dates_with_the_type_and_iso_of_json():
    json_sheet = [s for s in qpwview_json(SAMPLE)["sections"] if s["type"] == "sheet"][1]
    cells = {c.address: c for c in qpwfilter.open(SAMPLE).sheets[1].cells()}
    dates = 0
    for r, row in enumerate(json_sheet["rows"]):
        for c, cell in enumerate(row):
            if cell is not None:
                got = cells[f"{'ABC'[c]}{r + 1}"]
                assert (got.type, got.iso) == (cell["type"], cell.get("iso"))
                dates += got.iso is not None
    assert dates >= 15


@pytest.mark.parametrize("encoding", ["cp1252", "CP1250", "cp437"])
def test_labels_through_the_code_page(build, write, encoding):
    text = bytes(range(0xA0, 0x100)) + b" \x80\x8a\x93\x94"
    path = write(build.notebook([("Text", [("label", 0, 0, text)])]))
    cell = next(qpwfilter.open(path, encoding=encoding).sheets[0].cells())
    assert cell.value == text.decode(encoding)
    assert qpwfilter.read_notebook(path, sheet_name=0, encoding=encoding).at[1, "A"] == cell.value


def test_texts_of_every_character_width_in_frames(build, write):
    texts = ["", "plain", "a\u00ff", "\u20ac\u0100", "\u65e5\u672c", "\U0001f600 \U0001d11e"]
    cells = [("label", 0, row, text.encode("utf-8")) for row, text in enumerate(texts)]
    path = write(build.notebook([("Text", cells)]))
    for values in ("raw", "shown"):
        frame = qpwfilter.read_notebook(path, sheet_name=0, values=values, encoding="UTF-8")
        assert frame["A"].tolist() == texts
    assert [c.value for c in qpwfilter.open(path, encoding="UTF-8").sheets[0].cells()] == texts


def test_bytes_the_code_page_does_not_define(build, write):
    path = write(build.notebook([("Text", [("label", 0, 0, b"a\x81b\x8dc")])]))
    with pytest.warns(UnicodeWarning, match="2 bytes"):
        nb = qpwfilter.open(path)
    assert next(nb.sheets[0].cells()).value == "a\ufffdb\ufffdc"
    with pytest.raises(ValueError):
        qpwfilter.open(path, encoding="no-such-page")


def test_header_names_the_columns_and_starts_the_rows_below(build, write):
    cells = [("label", 0, 1, b"when"), ("label", 1, 1, b"amount"),
             ("float", 0, 2, 36526, 1), ("int", 1, 2, 10),
             ("float", 0, 3, 36527, 1), ("int", 1, 3, 20)]
    path = write(build.notebook([("Books", cells)], styles=[(DATE_DMY, 0, 0)]))
    df = qpwfilter.open(path).sheets[0].to_pandas(header=1)
    assert list(df.columns) == ["when", "amount"]
    assert df.index.tolist() == [3, 4]
    assert str(df["when"].dtype) == "datetime64[ns]" and str(df["amount"].dtype) == "int64"
    shown = qpwfilter.read_notebook(path, sheet_name=0, values="shown", header=1)
    assert shown["when"].tolist() == ["01-Jan-00", "02-Jan-00"]


def test_sheets_by_name_and_index_and_all_of_them():
    with qpwfilter.open(SAMPLE) as nb:
        names = [s.name for s in nb.sheets]
        assert [s.index for s in nb.sheets] == list(range(len(names)))
        frames = qpwfilter.read_notebook(SAMPLE)
        assert list(frames) == names
        for sheet in nb.sheets:
            pandas.testing.assert_frame_equal(sheet.to_pandas(), frames[sheet.name])
            pandas.testing.assert_frame_equal(
                qpwfilter.read_notebook(SAMPLE, sheet_name=sheet.index), frames[sheet.name])
    with pytest.warns(DeprecationWarning, match="sheet_name"):
        old = qpwfilter.read_notebook(SAMPLE, sheet=1)
    pandas.testing.assert_frame_equal(old, frames[names[1]])
    for missing in ("No such sheet", len(names), -len(names) - 1):
        with pytest.raises(ValueError, match="no sheet"):
            qpwfilter.read_notebook(SAMPLE, sheet_name=missing)


def test_sheets_of_the_same_name_are_all_kept(build, write):
    path = write(build.notebook([("Twin", [("int", 0, 0, 1)]), ("Twin", [("int", 0, 0, 2)])]))
    frames = qpwfilter.read_notebook(path)
    assert list(frames) == ["Twin", "Twin (2)"]
    assert frames["Twin (2)"].at[1, "A"] == 2


def test_sections_columns_and_used_range():
    nb = qpwfilter.open(SAMPLE)
    json_sections = qpwview_json(SAMPLE)["sections"]
    assert [(type(s).__name__.lower(), s.name) for s in nb.sections] == \
        [(s["type"], s["name"]) for s in json_sections]
    numbers = nb.sheets[0]
    assert numbers.used_range == "A1:D13"
    assert numbers.columns[0] == ("A", 18)
    narrow = qpwfilter.open(SAMPLE, columns="B:C").sheets[0]
    assert narrow.used_range == "B1:C13"
    assert list(narrow.to_pandas().columns) == ["B", "C"]


def test_graph_svg_is_the_svg_of_qpwview(tmp_path):
    qpwview("--svg", str(tmp_path), SAMPLE)
    graphs = qpwfilter.open(SAMPLE).graphs
    assert len(graphs) == 5
    for number, graph in enumerate(graphs, 1):
        with open(os.path.join(tmp_path, "sample", f"graph-{number:02d}.svg"), encoding="utf-8") as f:
            assert graph.svg() == f.read()


def test_graph_png_is_the_png_of_qpwview(tmp_path):
    qpwview("--png", str(tmp_path), "--png-scale", "1", SAMPLE)
    graph = qpwfilter.open(SAMPLE).graphs[0]
    with open(os.path.join(tmp_path, "sample", "graph-01.png"), "rb") as f:
        assert graph.png(scale=1) == f.read()
    assert graph.png().startswith(b"\x89PNG\r\n\x1a\n")
    with pytest.raises(ValueError):
        graph.png(scale=9)


def test_an_empty_sheet_is_an_empty_frame(build, write):
    path = write(build.notebook([("Empty", []), ("One", [("int", 0, 0, 1)])]))
    nb = qpwfilter.open(path)
    assert nb.sheets[0].used_range is None
    assert nb.sheets[0].to_pandas().shape == (0, 0)
    assert nb.sheets[1].to_pandas().shape == (1, 1)


def test_frames_without_pandas_internals_are_the_same(build, write, monkeypatch):
    """The frames put together from their blocks through pandas' internals
    equal those the public constructor makes, which other pandas versions get."""
    paths = [SAMPLE, write(build.random_notebook(4), "random-4.qpw"),
             write(build.notebook([("Empty", []), ("One", [("int", 0, 0, 1)])]), "empty.qpw")]
    for path in paths:
        for values in ("raw", "shown"):
            fast = qpwfilter.read_notebook(path, values=values)
            monkeypatch.setattr(qpwfilter, "_builder", lambda _pandas: None)
            public = qpwfilter.read_notebook(path, values=values)
            monkeypatch.undo()
            assert list(fast) == list(public)
            for name in fast:
                pandas.testing.assert_frame_equal(fast[name], public[name], check_exact=True)
                assert list(fast[name].dtypes) == list(public[name].dtypes)

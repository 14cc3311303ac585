"""Notebooks of "Quattro Pro for Windows" as Python objects and pandas DataFrames.

    import qpwfilter
    with qpwfilter.open("sales.wb2") as nb:
        for sheet in nb.sheets:
            df = sheet.to_pandas()
    frames = qpwfilter.read_notebook("sales.wb2")   # {sheet name: DataFrame}

Every reading runs in the host library without the interpreter's lock, so
notebooks can be read on several threads at once.
"""

import collections as _collections
import os as _os
import warnings as _warnings

from . import _core

__all__ = [
    "open", "read_notebook", "Notebook", "Sheet", "Graph", "Cell", "Column",
    "QpwError", "NotANotebook", "UnsupportedVersion", "IncompleteNotebook",
]


class QpwError(Exception):
    """A notebook that cannot be read; the message is the host's one line."""


class NotANotebook(QpwError):
    """The file is empty, no notebook, or a compound-document container."""


class UnsupportedVersion(QpwError):
    """A notebook of a version the library does not read."""


class IncompleteNotebook(QpwError):
    """The notebook ends early; `partial` holds what could be read."""

    def __init__(self, message, partial=None):
        super().__init__(message)
        self.partial = partial


Cell = _collections.namedtuple(
    "Cell", "row column address kind type value shown iso")
Cell.__doc__ = """A non-blank cell: row and column from 1, address ("B7"),
kind ("integer", "float", "text"), type ("number", "date", "time",
"datetime", "text"), value (int, float or str as stored), shown (the text
the notebook shows) and iso (ISO 8601 of a date or time, else None)."""

Column = _collections.namedtuple("Column", "name width")

# The exception of each of the host's read statuses, in their order
# (host/read/read_status.h): complete, incomplete, refused, not a notebook,
# unsupported version, unreadable, stopped, out of memory, output failed.
_FAILURES = (None, IncompleteNotebook, QpwError, NotANotebook, UnsupportedVersion, QpwError,
             None, MemoryError, QpwError)


def _fail(failure, partial=None):
    code, message = failure
    kind = _FAILURES[code]
    if kind is IncompleteNotebook:
        raise IncompleteNotebook(message, partial)
    if kind is not None:
        raise kind(message)


def _column_number(text):
    if isinstance(text, int):
        return text
    text = text.strip().upper()
    if text.isdigit():
        return int(text)
    if not text.isalpha() or not text.isascii():
        raise ValueError(f"not a column: {text!r}")
    number = 0
    for letter in text:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number - 1


def _column_range(columns):
    """(first, last) of "A:D", ("A", "D") or (0, 3); None for every column."""
    if columns is None:
        return 0, 255
    if isinstance(columns, str):
        parts = columns.split(":")
        if len(parts) != 2:
            raise ValueError(f"columns take 'A:B', not {columns!r}")
        columns = parts
    first, last = (_column_number(c) for c in columns)
    if not 0 <= first <= last <= 65535:
        raise ValueError(f"not a column range: {columns!r}")
    return first, last


def _check_encoding(encoding):
    if not isinstance(encoding, str) or not _core.code_page_known(encoding):
        raise ValueError(f"iconv knows no code page named {encoding!r}")


def _frames(sheets, internals=True):
    """The DataFrames of sheets as _core lays them out: per sheet its rows,
    its column names and its blocks, each block the columns of one dtype as
    pandas keeps them (an array of the columns by the rows, and the places of
    the columns in the frame). They are put together with pandas' own
    internal constructors where these are those of pandas 1.5 (Debian 12's),
    without a copy or a look at the values; with any other pandas, or
    `internals=False`, column by column through the public constructor,
    which gives the same frames."""
    import pandas
    build = _internal_frame(pandas) if internals else None
    frames = []
    for _section, _number, _name, first_row, end_row, names, blocks in sheets:
        index = pandas.RangeIndex(first_row + 1, end_row + 1, name="row")
        frames.append(build(names, index, blocks) if build else
                      _public_frame(pandas, names, index, blocks))
    return frames


def _internal_frame(pandas):
    """A frame maker through pandas' internals, or None where they differ."""
    try:
        from pandas._libs.internals import BlockPlacement
        from pandas.core.internals import BlockManager
        from pandas.core.internals.blocks import new_block_2d
    except ImportError:
        return None
    if not pandas.__version__.startswith("1.5."):
        return None

    def build(names, index, blocks):
        axes = [pandas.Index._simple_new(names), index]
        manager = BlockManager([new_block_2d(values, BlockPlacement(places))
                                for values, places in blocks], axes, verify_integrity=False)
        return pandas.DataFrame(manager)
    return build


def _public_frame(pandas, names, index, blocks):
    columns = {}
    for values, places in blocks:
        for row, place in enumerate(places):
            columns[int(place)] = values[row]
    frame = pandas.DataFrame({place: columns[place] for place in range(len(names))},
                             index=index)
    frame.columns = pandas.Index(names, dtype=object)
    return frame


def _values_mode(values):
    if values not in ("raw", "shown"):
        raise ValueError(f"values is 'raw' or 'shown', not {values!r}")
    return values == "shown"


def _header_row(header):
    if header is None:
        return 0
    if isinstance(header, bool) or not isinstance(header, int) or header < 1:
        raise ValueError(f"header is a row number from 1, or None, not {header!r}")
    return header


class Sheet:
    """A sheet section: name, index (from 0 among the sheets), columns (the
    shown columns up to the last used one: letters and widths), used_range
    ("A1:D20", or None when empty), cells() and to_pandas()."""

    def __init__(self, notebook, index, parts):
        self._notebook = notebook
        self.index = index
        self._section, self.number, self.name, columns, self.used_range, self.cell_count = parts
        self.columns = [Column(*c) for c in columns]

    def __repr__(self):
        return f"<qpwfilter.Sheet {self.index}: {self.name!r} {self.used_range or 'empty'}>"

    def cells(self):
        """Iterates the non-blank cells row by row, as they are read: the
        sheet is never held whole."""
        nb = self._notebook
        nb._check_open()
        stream = _core.CellStream(nb.path, nb.encoding, nb._first, nb._last, self._section, Cell)
        try:
            for chunk in iter(stream.next_chunk, None):
                yield from chunk
            nb._after_read(stream.failure())
        finally:
            del stream

    def to_pandas(self, values="raw", header=None):
        """A DataFrame of the sheet: the column letters as columns (or the
        texts of row `header`), the sheet's row numbers as index."""
        nb = self._notebook
        nb._check_open()
        shown = _values_mode(values)
        header = _header_row(header)
        failure, frames = _core.sheet_frame(nb.path, nb.encoding, nb._first, nb._last,
                                            self._section, shown, header)
        if not frames:
            nb._after_read(failure)
            raise QpwError(f"{nb.path}: the sheet {self.name!r} was not read again")
        frame = _frames(frames)[0]
        nb._after_read(failure)
        return frame


class Graph:
    """A graph section: name, index (from 0 among the graphs), svg(), png()."""

    def __init__(self, notebook, index, parts):
        self._notebook = notebook
        self.index = index
        self._section, self.number, self.name = parts

    def __repr__(self):
        return f"<qpwfilter.Graph {self.index}: {self.name!r}>"

    def svg(self):
        """The graph as an SVG picture, as qpwview --svg writes it."""
        return self._notebook._opened.graph_svg(self.index)

    def png(self, scale=2):
        """The graph as PNG bytes at `scale` (0.25 to 8) times its nominal
        size, as qpwview --png writes it (where the PNG writer is built)."""
        if not 0.25 <= scale <= 8:
            raise ValueError(f"scale is from 0.25 to 8, not {scale!r}")
        return self._notebook._opened.graph_png(self.index, float(scale))


class Notebook:
    """An opened notebook: sections, sheets and graphs. Use it as a context
    manager, or call close()."""

    def __init__(self, path, encoding="cp1252", columns=None):
        _check_encoding(encoding)
        self.path = _os.fspath(path)
        self.encoding = encoding
        self._first, self._last = _column_range(columns)
        self._opened = _core.list_notebook(self.path, encoding, self._first, self._last)
        self._closed = False
        self.complete = True
        self.sheets = [Sheet(self, i, self._opened.sheet(i))
                       for i in range(sum(1 for s in self._opened.sections() if s[0] == "sheet"))]
        self.graphs = [Graph(self, i, self._opened.graph(i))
                       for i in range(sum(1 for s in self._opened.sections() if s[0] == "graph"))]
        self.sections = [(self.sheets if kind == "sheet" else self.graphs)[i]
                         for kind, i in self._opened.sections()]
        undefined = self._opened.undefined_bytes()
        if undefined:
            _warnings.warn(f"{self.path}: {undefined} bytes of text that {encoding} does not "
                           "define became U+FFFD", UnicodeWarning, stacklevel=3)
        failure = self._opened.failure()
        if failure[0] != 0:
            self.complete = False
            _fail(failure, self)

    def __repr__(self):
        return (f"<qpwfilter.Notebook {self.path!r}: {len(self.sheets)} sheets, "
                f"{len(self.graphs)} graphs>")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self._closed = True

    def _check_open(self):
        if self._closed:
            raise ValueError(f"{self.path}: the notebook is closed")

    def _after_read(self, failure):
        # A notebook opened incomplete was accepted as such: its sections give
        # what can be read without raising again.
        if failure[0] != 0 and not (self.complete is False and
                                    _FAILURES[failure[0]] is IncompleteNotebook):
            _fail(failure)


def open(path, *, encoding="cp1252", columns=None):
    """Opens the notebook at `path` and lists its sections. `columns` limits
    the columns read ("B:F"). Raises QpwError or one of its subclasses; for a
    notebook that ends early, IncompleteNotebook whose .partial is the
    Notebook of what could be read."""
    return Notebook(path, encoding=encoding, columns=columns)


def read_notebook(path, sheet=None, values="raw", *, header=None, encoding="cp1252",
                  columns=None):
    """The sheets of the notebook at `path` as DataFrames, in the manner of
    pandas.read_excel(sheet_name=...): `sheet` a name or an index from 0
    gives that sheet's DataFrame; None gives a dict of every sheet's, by
    name ("Sheet N" for an unnamed one; a name that an earlier sheet already
    has gets " (2)", " (3)", ... so that no sheet is lost)."""
    _check_encoding(encoding)
    path = _os.fspath(path)
    shown = _values_mode(values)
    header = _header_row(header)
    first, last = _column_range(columns)
    if sheet is not None and not isinstance(sheet, (str, int)):
        raise TypeError(f"sheet is a name, an index or None, not {sheet!r}")
    failure, frames = _core.notebook_frames(path, encoding, first, last, sheet, shown, header)
    if sheet is None:
        result = {}
        for parts, frame in zip(frames, _frames(frames)):
            name = parts[2] or f"Sheet {parts[1]}"
            key, n = name, 1
            while key in result:
                n += 1
                key = f"{name} ({n})"
            result[key] = frame
    elif frames:
        result = _frames(frames[:1])[0]
    else:
        _fail(failure)
        raise KeyError(f"{path}: no sheet {sheet!r}")
    _fail(failure, result)
    return result

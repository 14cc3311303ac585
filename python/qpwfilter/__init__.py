"""Notebooks of "Quattro Pro for Windows" as Python objects and pandas DataFrames.

    import qpwfilter
    frames = qpwfilter.read_notebook("sales.wb2")          # {sheet name: DataFrame}
    df = qpwfilter.read_notebook("sales.wb2", sheet_name=0, header=0)
    with qpwfilter.open("sales.wb2") as nb:
        for sheet in nb.sheets:
            df = sheet.to_pandas()

read_notebook takes what pandas.read_excel takes: a path, the bytes of a
notebook or a binary file object, and sheet_name, header, names, index_col,
usecols, nrows, skiprows and dtype with read_excel's meanings. Every reading
runs in the host library without the interpreter's lock, so notebooks can be
read on several threads at once, and Ctrl-C stops any of them.
"""

import collections as _collections
import errno as _errno
import os as _os
import warnings as _warnings

from . import _core
from . import _graphs

__version__ = _core.__version__

__all__ = [
    "open", "read_notebook", "Notebook", "Sheet", "Graph", "Cell", "Column",
    "QpwError", "NotANotebook", "UnsupportedVersion", "IncompleteNotebook",
    "NotebookNotFoundError", "NotebookIsADirectoryError", "NotebookPermissionError",
    "read_notebooks",
    "__version__",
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


class _FileError(QpwError, OSError):
    """An OSError with errno, strerror and filename, whose text is the host's line."""

    def __init__(self, error, message, filename):
        OSError.__init__(self, error, _os.strerror(error) if error else message, filename)
        self.message = message

    def __str__(self):
        return self.message


class NotebookNotFoundError(_FileError, FileNotFoundError):
    """No file of that name (a FileNotFoundError and a QpwError)."""


class NotebookIsADirectoryError(_FileError, IsADirectoryError):
    """The name is a directory's (an IsADirectoryError and a QpwError)."""


class NotebookPermissionError(_FileError, PermissionError):
    """The file may not be read (a PermissionError and a QpwError)."""


Cell = _collections.namedtuple(
    "Cell", "row column address kind type value shown iso")
Cell.__doc__ = """A non-blank cell: row and column from 1, address ("B7"),
kind ("integer", "float", "text"), type ("number", "date", "time",
"datetime", "text"), value (int, float or str as stored), shown (the text
the notebook shows) and iso (ISO 8601 of a date or time, else None)."""

Column = _collections.namedtuple("Column", "name width")
Column.__doc__ = """A shown column of a sheet: its letters and its width in characters."""

# The exception of each of the host's read statuses, in their order
# (host/read/read_status.h): complete, incomplete, refused, not a notebook,
# unsupported version, unreadable, stopped (a read that was asked to stop:
# KeyboardInterrupt is raised by then), out of memory, output failed.
_FAILURES = (None, IncompleteNotebook, QpwError, NotANotebook, UnsupportedVersion, QpwError,
             None, MemoryError, QpwError)
_INCOMPLETE = 1
_UNREADABLE = 5
# A file that cannot be opened, by its errno.
_FILE_ERRORS = {_errno.ENOENT: NotebookNotFoundError, _errno.ENOTDIR: NotebookNotFoundError,
                _errno.EISDIR: NotebookIsADirectoryError, _errno.EACCES: NotebookPermissionError,
                _errno.EPERM: NotebookPermissionError}


def _fail(failure, partial=None, filename=None):
    """Raises the exception of a failure: (status, message) of a reading, or
    (status, errno, message) of an opening."""
    code = failure[0]
    kind = _FAILURES[code]
    if kind is None:
        return
    message = _os.fsdecode(failure[-1])
    if kind is IncompleteNotebook:
        raise IncompleteNotebook(message, partial)
    if code == _UNREADABLE and len(failure) == 3 and failure[1] in _FILE_ERRORS:
        raise _FILE_ERRORS[failure[1]](failure[1], message, filename)
    raise kind(message)


# ---------------------------------------------------------------------------
# Arguments.

def _column_number(text, argument):
    """The 0-based column of letters ("C") or of a number (2)."""
    if isinstance(text, bool) or not isinstance(text, (str, int)):
        raise TypeError(f"{argument}: a column is letters or a number from 0, not {text!r}")
    if isinstance(text, int):
        number = text
    else:
        letters = text.strip().upper()
        if not letters.isalpha() or not letters.isascii():
            raise ValueError(f"{argument}: not a column: {text!r}")
        number = 0
        for letter in letters:
            number = number * 26 + ord(letter) - ord("A") + 1
        number -= 1
    if not 0 <= number <= 65535:
        raise ValueError(f"{argument}: no such column: {text!r}")
    return number


def _column_range(columns, argument="columns"):
    """(first, last) of "A:D", ("A", "D") or (0, 3); None for every column."""
    if columns is None:
        return 0, 255
    if isinstance(columns, str):
        parts = columns.split(":")
        if len(parts) != 2:
            raise ValueError(f"{argument} takes 'A:B', not {columns!r}")
        columns = parts
    try:
        first, last = (_column_number(c, argument) for c in columns)
    except (TypeError, ValueError) as e:
        if isinstance(e, TypeError) and not isinstance(columns, (list, tuple)):
            raise TypeError(f"{argument} takes 'A:B' or (first, last), not {columns!r}") from None
        raise
    if first > last:
        raise ValueError(f"{argument}: not a column range: {columns!r}")
    return first, last


def _usecols(usecols):
    """The sorted columns of "A:C,E", ["A", "C"] or [0, 2]; None for all, and a
    callable as it is (applied to the column names once read)."""
    if usecols is None or callable(usecols):
        return usecols
    if isinstance(usecols, str):
        columns = set()
        for part in usecols.split(","):
            if ":" in part:
                first, last = _column_range(part, "usecols")
                columns.update(range(first, last + 1))
            else:
                columns.add(_column_number(part, "usecols"))
        return sorted(columns)
    if isinstance(usecols, (bytes, dict)) or not hasattr(usecols, "__iter__"):
        raise TypeError(f"usecols is letters ('A:C,E'), a list of letters or numbers, "
                        f"or a callable, not {usecols!r}")
    return sorted({_column_number(c, "usecols") for c in usecols})


def _check_encoding(encoding):
    if not isinstance(encoding, str) or not _core.code_page_known(encoding):
        raise ValueError(f"encoding: iconv knows no code page named {encoding!r}")


def _values_mode(values):
    if values not in ("raw", "shown"):
        raise ValueError(f"values is 'raw' or 'shown', not {values!r}")
    return values == "shown"


def _count(value, argument, allow_none=True):
    if value is None and allow_none:
        return None
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{argument} is a whole number{' or None' if allow_none else ''}, "
                        f"not {value!r}")
    if value < 0:
        raise ValueError(f"{argument} is 0 or more, not {value!r}")
    return value


def _rows(header, skiprows, nrows):
    """What the reading keeps of a sheet's rows: (header row or None, first data
    row, skipped rows after it, most data rows) with read_excel's meanings:
    skiprows leaves rows out first (a count from the top or 0-based rows),
    then header counts among the rows that are left."""
    header = _count(header, "header")
    nrows = _count(nrows, "nrows")
    if skiprows is None:
        skipped = set()
    elif isinstance(skiprows, bool):
        raise TypeError(f"skiprows is a count, a list of rows or a callable, not {skiprows!r}")
    elif isinstance(skiprows, int):
        skipped = set(range(_count(skiprows, "skiprows")))
    elif isinstance(skiprows, (str, bytes)) or not hasattr(skiprows, "__iter__"):
        raise TypeError(f"skiprows is a count, a list of rows or a callable, not {skiprows!r}")
    else:
        skipped = {_count(r, "skiprows", False) for r in skiprows}

    def left(count):
        """The row after `count` rows that are not skipped, from the top."""
        row = 0
        while row in skipped:
            row += 1
        for _ in range(count):
            row += 1
            while row in skipped:
                row += 1
        return row

    first = left(0) if header is None else left(header + 1)
    header_row = None if header is None else left(header)
    return header_row, first, sorted(r for r in skipped if r > first), nrows


def _sheet_picks(sheet_name):
    """(keys, indices, single) of sheet_name: a key, an index from 0 (negative
    from the end), a list of them, or None for all."""
    if sheet_name is None:
        return [], [], False
    items = sheet_name if isinstance(sheet_name, list) else [sheet_name]
    for item in items:
        if isinstance(item, bool) or not isinstance(item, (str, int)):
            raise TypeError(f"sheet_name is a name, an index from 0, a list of them or None, "
                            f"not {item!r}")
    return ([i for i in items if isinstance(i, str)],
            [i for i in items if isinstance(i, int)], not isinstance(sheet_name, list))


def _path_of(io):
    """The path io is (str or bytes), or None when it is not one."""
    # No path holds a NUL byte, and every notebook's first bytes do.
    if isinstance(io, str) or hasattr(io, "__fspath__") or \
            (isinstance(io, bytes) and io and b"\0" not in io):
        try:
            return _os.fspath(io)
        except TypeError as e:
            raise TypeError(f"io: {e}") from None
    return None


class _Source:
    """A file the module holds: from a path, the bytes of a notebook or a binary
    file object, read into memory."""

    def __init__(self, io):
        path = _path_of(io)
        self.filename = path
        if path is not None:
            self.name = _os.fsdecode(path)
            held, problem = _core.open_path(_os.fsencode(path))
        elif isinstance(io, (bytes, bytearray, memoryview)):
            self.name = "<bytes>"
            held, problem = _core.open_bytes(io, self.name)
        elif hasattr(io, "read"):
            data = io.read()
            if not isinstance(data, (bytes, bytearray)):
                raise TypeError(f"io: a file object opened in binary mode ('rb'), not {io!r}")
            name = getattr(io, "name", None)
            self.name = name if isinstance(name, str) else "<file>"
            held, problem = _core.open_bytes(data, self.name)
        else:
            raise TypeError(f"io is a path, the bytes of a notebook or a binary file object, "
                            f"not {type(io).__name__}")
        if held is None:
            _fail(problem, filename=self.filename)
        self.file = held


def _source(io):
    return io if isinstance(io, _Source) else _Source(io)


def _warn_undefined(name, encoding, undefined):
    if undefined:
        _warnings.warn(f"{name}: {undefined} bytes of text that {encoding} does not "
                       "define became U+FFFD", UnicodeWarning, stacklevel=4)


# ---------------------------------------------------------------------------
# Frames.

def _unique(names):
    """Repeated column names made unique as pandas makes them: "a", "a.1", "a.2"."""
    counts = {}
    seen = set(names)
    out = []
    for name in names:
        count = counts.get(name, 0)
        if count:
            new = f"{name}.{count}"
            while new in seen:
                count += 1
                new = f"{name}.{count}"
            seen.add(new)
            counts[name] = count + 1
            name = new
        else:
            counts[name] = 1
        out.append(name)
    return out


def _internal_builder(pandas):
    """A frame maker through pandas' internals, or None where they differ:
    the blocks become the frame's without a copy or a look at the values.
    Blocks of int64, float64 and objects are made by their class itself
    (what pandas would check of them holds)."""
    if not pandas.__version__.startswith("1.5."):
        return None
    try:
        import numpy
        from pandas._libs.internals import BlockPlacement
        from pandas.core.internals import BlockManager
        from pandas.core.internals.blocks import get_block_type, new_block_2d
    except ImportError:
        return None
    # By the block's type from _core: int64, float64, datetime64[ns],
    # timedelta64[ns] (made by new_block_2d), objects.
    classes = tuple(None if t is None else get_block_type(numpy.dtype(t))
                    for t in ("int64", "float64", None, None, "O"))
    simple_index = pandas.Index._simple_new
    frame_of = pandas.DataFrame
    empty = numpy.empty

    def build(names, index, blocks):
        labels = empty(len(names), dtype=object)
        labels[:] = names
        made = []
        for values, places, kind in blocks:
            placement = BlockPlacement(places)
            block = classes[kind]
            made.append(new_block_2d(values, placement) if block is None else
                        block(values, ndim=2, placement=placement))
        return frame_of(BlockManager(made, [simple_index(labels), index],
                                     verify_integrity=False))
    return build


def _public_frame(pandas, names, index, blocks):
    columns = {}
    for values, places, _kind in blocks:
        if isinstance(places, slice):
            places = range(places.start, places.stop)
        for row, place in enumerate(places):
            columns[place] = values[row]
    frame = pandas.DataFrame({place: columns[place] for place in range(len(names))},
                             index=index)
    frame.columns = pandas.Index(names, dtype=object, tupleize_cols=False)
    return frame


_BUILDERS = {}


def _builder(pandas):
    """The frame maker for this pandas, found once."""
    if "build" not in _BUILDERS:
        _BUILDERS["build"] = _internal_builder(pandas)
    return _BUILDERS["build"]


class _Framer:
    """Turns _core's frame tuples into DataFrames with the options of a read."""

    def __init__(self, options, names=None, index_col=None, usecols=None, dtype=None):
        import pandas
        self.pandas = pandas
        self.build = _builder(pandas)
        self.range_index = pandas.RangeIndex._simple_new
        self.options = options
        self.names = names
        self.index_col = index_col
        self.usecols = usecols
        self.dtype = dtype

    def row_index(self, first_slot, rows):
        """The sheet's row numbers (from 1) of the frame's rows."""
        pandas = self.pandas
        first = self.options["first_row"]
        skipped = self.options["skipped"]
        if not skipped:
            start = first + first_slot + 1
            return self.range_index(range(start, start + rows), name="row")
        import numpy
        end = first + first_slot + rows + len(skipped) + 1
        kept = numpy.setdiff1d(numpy.arange(first, end), numpy.asarray(skipped, dtype=int))
        return pandas.Index(kept[first_slot:first_slot + rows] + 1, name="row")

    def frame(self, parts):
        _section, _number, _name, _key, first_slot, rows, names, blocks = parts
        if self.names is not None:
            names = self.names[:len(names)] + names[len(self.names):]
        if len(set(names)) != len(names):
            names = _unique(names)
        index = self.row_index(first_slot, rows)
        if self.build is not None:
            frame = self.build(names, index, blocks)
        else:
            frame = _public_frame(self.pandas, names, index, blocks)
        if callable(self.usecols):
            frame = frame[[c for c in frame.columns if self.usecols(c)]]
        if self.index_col is not None:
            cols = self.index_col if isinstance(self.index_col, list) else [self.index_col]
            frame = frame.set_index([frame.columns[c] if isinstance(c, int) else c for c in cols])
        if self.dtype is not None:
            frame = frame.astype(self.dtype)
        return frame


def _frame_options(shown, usecols, rows, keys=(), indices=()):
    """The options _core reads frames with; rows as _rows gives them."""
    header_row, first, skipped, max_rows = rows
    return {"shown": shown, "columns": [] if usecols is None or callable(usecols) else usecols,
            "header": header_row, "first_row": first, "skipped": skipped, "max_rows": max_rows,
            "keys": list(keys), "indices": [i for i in indices if i >= 0]}


def _check_frame_arguments(names, index_col, dtype):
    if names is not None and (isinstance(names, (str, bytes)) or
                              not hasattr(names, "__iter__")):
        raise TypeError(f"names is a list of column names, not {names!r}")
    if index_col is not None:
        for c in index_col if isinstance(index_col, list) else [index_col]:
            if isinstance(c, bool) or not isinstance(c, (int, str)):
                raise TypeError(f"index_col is a column's number from 0, its name, "
                                f"or a list of them, not {index_col!r}")
    if dtype is not None and not isinstance(dtype, (str, type, dict)) and \
            not hasattr(dtype, "kind"):
        raise TypeError(f"dtype is a type, a type's name or a dict of them, not {dtype!r}")
    return list(names) if names is not None else None


def _framed(parts, framer):
    """[(key, number, DataFrame)] of _core's frame tuples."""
    return [(p[3], p[1], framer.frame(p)) for p in parts]


def _read_frames(source, encoding, first, last, options, framer):
    """(failure, [(key, number, DataFrame)]) of the sheets the options pick."""
    failure, undefined, parts = _core.read_frames(source.file, encoding, first, last, options)
    _warn_undefined(source.name, encoding, undefined)
    return failure, _framed(parts, framer)


def _keys(sheets):
    """The keys of sheets given as (name, number): the name, "Sheet N" when it
    has none, then " (2)", " (3)", ... after a key an earlier sheet has."""
    keys = []
    for name, number in sheets:
        label = name or f"Sheet {number}"
        key, n = label, 1
        while key in keys:
            n += 1
            key = f"{label} ({n})"
        keys.append(key)
    return keys


# ---------------------------------------------------------------------------
# Notebooks.

class Sheet:
    """A sheet section: name, index (from 0 among the sheets), key (the name
    read_notebook's dict gives it), columns (the shown columns up to the last
    used one: letters and widths), used_range ("A1:D20", or None when empty),
    cell_count, cells() and to_pandas()."""

    def __init__(self, notebook, index, parts, key):
        self._notebook = notebook
        self.index = index
        self.key = key
        self._section, self.number, self.name, columns, self.used_range, self.cell_count = parts
        self.columns = [Column(*c) for c in columns]

    def __repr__(self):
        return f"<qpwfilter.Sheet {self.index}: {self.name!r} {self.used_range or 'empty'}>"

    def cells(self):
        """Iterates the non-blank cells row by row as they are read, the sheet
        never held whole; closing the iterator (or dropping it) stops the
        reading at once."""
        nb = self._notebook
        nb._check_open()
        stream = _core.CellStream(nb._source.file, nb.encoding, nb._first, nb._last,
                                  self._section, Cell)
        try:
            for chunk in iter(stream.next_chunk, None):
                yield from chunk
            nb._after_read(stream.failure())
        finally:
            stream.close()

    def to_pandas(self, values="raw", header=None, **options):
        """The sheet's DataFrame, as read_notebook(..., sheet_name=index) gives it:
        the column letters as columns (or the values of row `header`, from 0),
        the sheet's row numbers (from 1) as index. Takes read_notebook's
        names, index_col, usecols, nrows, skiprows and dtype too."""
        return self._notebook._read(self.index, values=values, header=header, **options)


class Graph:
    """A graph section: name, index (from 0 among the graphs), type (its
    family: "bar", "stacked bar", "line with markers", "markers", "area",
    "pie", "several pies", or "none" for a type that is not drawn),
    type_code, three_d, title, subtitle, x_title, y_title, categories (the
    category labels), series (GraphSeries: name, sheet, range, colour),
    value_axis, to_pandas() (the plotted values), svg(), png()."""

    def __init__(self, notebook, index, parts):
        self._notebook = notebook
        self.index = index
        self._section, self.number, self.name = parts
        d = notebook._opened.graph_description(index)
        self._description = d
        self.type = d["family"]
        self.type_code = d["type_code"]
        self.three_d = d["three_d"]
        self.title = d["title"]
        self.subtitle = d["subtitle"]
        self.x_title = d["x_title"]
        self.y_title = d["y_title"]
        self.categories = list(d["categories"])
        self.value_axis = _graphs.value_axis_of(d)

    @property
    def series(self):
        return _graphs.series_of(self._description, self._notebook.sheets)

    def __repr__(self):
        return f"<qpwfilter.Graph {self.index}: {self.name!r} {self.type}>"

    def to_pandas(self):
        """The values the graph plots as a DataFrame: a column per series
        (named by its legend text), the category labels as the index, each
        value read from the notebook's cells (NaN where a cell holds no
        number)."""
        self._notebook._check_open()
        return _graphs.plotted_frame(self._description, self._notebook.sheets)

    def svg(self):
        """The graph as an SVG picture, as qpwview --svg writes it."""
        return self._notebook._opened.graph_svg(self.index)

    def png(self, scale=2):
        """The graph as PNG bytes at `scale` (0.25 to 8) times its nominal
        size, as qpwview --png writes it (where the PNG writer is built)."""
        if isinstance(scale, bool) or not isinstance(scale, (int, float)):
            raise TypeError(f"scale is a number, not {scale!r}")
        if not 0.25 <= scale <= 8:
            raise ValueError(f"scale is from 0.25 to 8, not {scale!r}")
        return self._notebook._opened.graph_png(self.index, float(scale))


class Notebook:
    """An opened notebook: sections, sheets and graphs. It holds its file
    from open() to close(), so every later read reads the same notebook even
    when the file is replaced. Use it as a context manager, or call close()."""

    def __init__(self, io, encoding="cp1252", columns=None):
        _check_encoding(encoding)
        self._first, self._last = _column_range(columns)
        self._source = _source(io)
        self.path = self._source.name
        self.encoding = encoding
        self._opened = _core.list_notebook(self._source.file, encoding, self._first, self._last)
        self._closed = False
        self.complete = True
        kinds = self._opened.sections()
        sheet_count = sum(1 for s in kinds if s[0] == "sheet")
        parts = [self._opened.sheet(i) for i in range(sheet_count)]
        keys = _keys([(p[2], p[1]) for p in parts])
        self.sheets = [Sheet(self, i, p, k) for i, (p, k) in enumerate(zip(parts, keys))]
        self.graphs = [Graph(self, i, self._opened.graph(i))
                       for i in range(len(kinds) - sheet_count)]
        self.sections = [(self.sheets if kind == "sheet" else self.graphs)[i]
                         for kind, i in kinds]
        _warn_undefined(self.path, encoding, self._opened.undefined_bytes())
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
        """Lets the file go (streams of cells still running keep it until they end)."""
        self._closed = True
        self._source = None

    def _check_open(self):
        if self._closed:
            raise ValueError(f"{self.path}: the notebook is closed")

    def _after_read(self, failure):
        # A notebook opened incomplete was accepted as such: its sections give
        # what can be read without raising again.
        if failure[0] != 0 and not (self.complete is False and failure[0] == _INCOMPLETE):
            _fail(failure)

    def to_pandas(self, sheet_name=None, values="raw", header=None, **options):
        """DataFrames of the notebook's sheets, read in one pass: a dict by key
        for sheet_name None (every sheet) or a list, else the one frame; the
        other arguments as read_notebook takes them."""
        return self._read(sheet_name, values=values, header=header, **options)

    def _read(self, sheet_name, values="raw", header=None, names=None, index_col=None,
              usecols=None, nrows=None, skiprows=None, dtype=None):
        self._check_open()
        failure, frames = _read(self._source, sheet_name, header, names, index_col, usecols,
                                nrows, skiprows, dtype, values, self.encoding,
                                (self._first, self._last))
        self._after_read(failure)
        return frames


def open(io, *, encoding="cp1252", columns=None):
    """Opens a notebook and lists its sections.

    io: a path (str, bytes or os.PathLike), the bytes of a notebook (bytes,
        bytearray, memoryview) or a binary file object (read whole).
    encoding: the code page of the notebook's text, as iconv names it.
    columns: limits the columns read ("B:F", ("B", "F") or (1, 5)).

    Raises QpwError or one of its subclasses (NotebookNotFoundError and the
    other file errors are OSErrors too); for a notebook that ends early,
    IncompleteNotebook whose .partial is the Notebook of what could be read."""
    return Notebook(io, encoding=encoding, columns=columns)


def _narrowed(column_range, cols):
    """(first, last, cols): the column range asked of the library, narrowed to
    usecols' columns where they are a list, and those of them in it."""
    first, last = column_range
    if cols and not callable(cols):
        first, last = max(first, cols[0]), min(last, cols[-1])
        cols = [c for c in cols if first <= c <= last] or [first]
    return first, last, cols


def _read_plan(sheet_name, header, names, index_col, usecols, nrows, skiprows, dtype, values,
               encoding, column_range):
    """A read of these arguments, every one checked before any file is opened:
    a function of the source that gives (failure, frames), the frames as
    read_notebook returns them."""
    shown = _values_mode(values)
    picks, indices, single = _sheet_picks(sheet_name)
    negative = any(i < 0 for i in indices)
    cols = _usecols(usecols)
    rows = _rows(header, None if callable(skiprows) else skiprows, nrows)
    names = _check_frame_arguments(names, index_col, dtype)
    first, last, cols = _narrowed(column_range, cols)
    if callable(skiprows):
        return lambda source: _read_skipping(source, sheet_name, header, names, index_col, cols,
                                             nrows, skiprows, dtype, values, encoding,
                                             (first, last))
    options = _frame_options(shown, cols, rows, [] if negative else picks,
                             [] if negative else indices)
    framer = _Framer(options, names, index_col, cols if callable(cols) else None, dtype)

    def read(source):
        failure, frames = _read_frames(source, encoding, first, last, options, framer)
        result = _pick(frames, sheet_name, single, source.name, failure)
        # Every failure raises, a notebook that ends early with what could be read.
        _fail(failure, result if failure[0] == _INCOMPLETE else None)
        return failure, result
    return read


def _read(source, *arguments):
    """(failure, frames) of a read of _read_plan's arguments."""
    return _read_plan(*arguments)(source)


def _pick(frames, sheet_name, single, name, failure):
    """read_notebook's result of frames read as [(key, number, frame)]."""
    if sheet_name is None:
        return {key: frame for key, _n, frame in frames}
    by_index = {n - 1: f for _k, n, f in frames}
    all_keys = {k: f for k, _n, f in frames}
    result = {}
    for item in sheet_name if isinstance(sheet_name, list) else [sheet_name]:
        if isinstance(item, str):
            if item not in all_keys:
                _fail(failure)
                raise ValueError(f"sheet_name: {name} has no sheet {item!r}")
            result[item] = all_keys[item]
        else:
            at = item + len(frames) if item < 0 else item
            if at not in by_index:
                _fail(failure)
                raise ValueError(f"sheet_name: {name} has no sheet {item!r} "
                                 f"(sheets are counted from 0)")
            result[item] = by_index[at]
    return next(iter(result.values())) if single else result


def _read_skipping(source, sheet_name, header, names, index_col, cols, nrows, skiprows, dtype,
                   values, encoding, column_range):
    """A read whose skiprows is a callable of the row (from 0): the sheets read
    whole, then their rows left out, the header taken and nrows cut here."""
    failure, frames = _read(source, sheet_name, None, None, None, cols, None, None, None,
                            values, encoding, column_range)

    def cut(frame):
        kept = frame[[not skiprows(r - 1) for r in frame.index]]
        if header is not None:
            names_row = kept.iloc[header]
            kept = kept.iloc[header + 1:].copy()
            kept.columns = _unique([n if n is not None and n == n else c
                                    for n, c in zip(names_row, kept.columns)])
            kept = kept.infer_objects()
        if names is not None:
            kept.columns = _unique(list(names) + list(kept.columns[len(names):]))
        if nrows is not None:
            kept = kept.iloc[:nrows]
        if callable(cols):
            kept = kept[[c for c in kept.columns if cols(c)]]
        if index_col is not None:
            ic = index_col if isinstance(index_col, list) else [index_col]
            kept = kept.set_index([kept.columns[c] if isinstance(c, int) else c for c in ic])
        return kept.astype(dtype) if dtype is not None else kept

    if isinstance(frames, dict):
        return failure, {k: cut(f) for k, f in frames.items()}
    return failure, cut(frames)


def read_notebook(io, sheet_name=None, header=None, names=None, index_col=None, usecols=None,
                  nrows=None, skiprows=None, dtype=None, values="raw", *, encoding="cp1252",
                  chunksize=None, columns=None, sheet=None):
    """The sheets of a notebook as DataFrames, as pandas.read_excel reads a workbook.

    io: a path (str, bytes or os.PathLike), the bytes of a notebook (bytes,
        bytearray, memoryview) or a binary file object (read whole).
    sheet_name: a sheet's key (its name; "Sheet N" for an unnamed one; a name
        an earlier sheet has gets " (2)", " (3)", ...) or its index from 0
        (negative from the end) gives that sheet's DataFrame; a list of them
        a dict of theirs; None (the default) a dict of every sheet's by key.
        The notebook is read once, and only as far as the sheets asked for.
    header: the row (from 0, after skiprows) whose values name the columns;
        None names them by their letters ("A", "B", ...). Repeated names are
        made unique as pandas does ("amount", "amount.1").
    names: column names to use instead (the first len(names) columns).
    index_col: a column (its number from 0 among the frame's columns, or its
        name), or a list of them, to make the index; else the index is the
        sheet's row numbers from 1, named "row".
    usecols: the columns to read: letters and ranges ("A:C,E"), a list of
        letters or numbers from 0, or a callable taking a column name.
    nrows: the most rows of data to read (after the header).
    skiprows: rows to leave out before the header: a count from the top, a
        list of rows (from 0), or a callable taking a row number from 0.
    dtype: a type, or a dict of column name to type, the frame is cast to.
    values: "raw" (numbers, datetimes, texts as stored) or "shown" (every
        cell as the text the notebook shows, as str).
    encoding: the code page of the notebook's text, as iconv names it.
    chunksize: with one sheet, an iterator of DataFrames of this many rows,
        read as they are needed, in memory bounded by a chunk's.
    columns: the column range "A:D" (deprecated: use usecols).
    sheet: the old name of sheet_name (deprecated).

    Raises the exceptions open() raises; a notebook that ends early raises
    IncompleteNotebook whose .partial is what read_notebook would return of
    what could be read. MemoryError names the file and what was being read.
    """
    if sheet_name is None and header is None and names is None and index_col is None and \
            usecols is None and nrows is None and skiprows is None and dtype is None and \
            type(values) is str and values == "raw" and type(encoding) is str and \
            encoding == "cp1252" and chunksize is None and columns is None and sheet is None:
        return _read_all(io)
    if sheet is not None:
        _warnings.warn("read_notebook(sheet=...) is now sheet_name=...", DeprecationWarning,
                       stacklevel=2)
        if sheet_name is not None:
            raise TypeError("read_notebook takes sheet_name or sheet, not both")
        sheet_name = sheet
    _check_encoding(encoding)
    column_range = _column_range(columns)
    if columns is not None:
        _warnings.warn("read_notebook(columns=...) is now usecols=...", DeprecationWarning,
                       stacklevel=2)
    if chunksize is not None:
        return _chunks(io, sheet_name, header, names, index_col, usecols, nrows, skiprows,
                       dtype, values, encoding, column_range, chunksize)
    read = _read_plan(sheet_name, header, names, index_col, usecols, nrows, skiprows, dtype,
                      values, encoding, column_range)
    _failure, result = read(_Source(io))
    return result


_DEFAULT_READ = {}


def _read_all(io):
    """read_notebook(io) with every argument left as it is: the options and
    the framer are made once, and a path is opened, read and closed in one
    call (the interpreter's lock let go once)."""
    if not _DEFAULT_READ:
        options = _frame_options(False, None, _rows(None, None, None))
        _DEFAULT_READ["read"] = options, _Framer(options)
    options, framer = _DEFAULT_READ["read"]
    path = _path_of(io)
    if path is None:
        failure, frames = _read_frames(_Source(io), "cp1252", 0, 255, options, framer)
    else:
        problem, failure, undefined, parts = _core.read_path_frames(
            _os.fsencode(path), "cp1252", 0, 255, options)
        if problem is not None:
            _fail(problem, filename=path)
        if undefined:
            _warn_undefined(_os.fsdecode(path), "cp1252", undefined)
        frames = _framed(parts, framer)
    result = {key: frame for key, _n, frame in frames}
    _fail(failure, result if failure[0] == _INCOMPLETE else None)
    return result


def _chunks(io, sheet_name, header, names, index_col, usecols, nrows, skiprows, dtype, values,
            encoding, column_range, chunksize):
    chunksize = _count(chunksize, "chunksize", False)
    if chunksize == 0:
        raise ValueError("chunksize is 1 or more")
    picks, indices, single = _sheet_picks(0 if sheet_name is None else sheet_name)
    if not single or any(i < 0 for i in indices):
        raise ValueError("chunksize reads one sheet: sheet_name is its key or its index from 0")
    if callable(skiprows):
        raise TypeError("skiprows: with chunksize, a count or a list of rows")
    shown = _values_mode(values)
    cols = _usecols(usecols)
    names = _check_frame_arguments(names, index_col, dtype)
    first, last, cols = _narrowed(column_range, cols)
    options = _frame_options(shown, cols, _rows(header, skiprows, nrows), picks, indices)
    framer = _Framer(options, names, index_col, cols if callable(cols) else None, dtype)
    source = _Source(io)
    return _chunk_frames(source, encoding, first, last, options, framer, chunksize)


def _chunk_frames(source, encoding, first, last, options, framer, chunksize):
    stream = _core.FrameChunks(source.file, encoding, first, last, options, chunksize)
    try:
        for parts in iter(stream.next, None):
            yield framer.frame(parts)
        failure, undefined = stream.failure()
        _warn_undefined(source.name, encoding, undefined)
        _fail(failure)
    finally:
        stream.close()


def read_notebooks(paths, sheet_name=None, header=None, names=None, index_col=None,
                   usecols=None, nrows=None, skiprows=None, dtype=None, values="raw", *,
                   encoding="cp1252", threads=None, errors="raise"):
    """Many notebooks read side by side: an iterator of (path, result) in the
    order the readings finish, each result what read_notebook(path, ...)
    returns.

    paths: the notebooks' paths (str, bytes or os.PathLike).
    threads: the readings at once, on threads of their own (default: the
        machine's processors); only the frames' Python objects are made with
        the interpreter's lock held, in the calling thread, while the other
        notebooks are read.
    errors: "raise" raises a notebook's exception as read_notebook would
        (the readings still running are stopped); "return" gives the
        exception as that notebook's result and goes on.
    The other arguments are read_notebook's (skiprows a count or a list).
    """
    paths = list(paths)
    threads = _os.cpu_count() or 1 if threads is None else _count(threads, "threads", False)
    if threads == 0:
        raise ValueError("threads is 1 or more")
    if errors not in ("raise", "return"):
        raise ValueError(f"errors is 'raise' or 'return', not {errors!r}")
    if callable(skiprows):
        raise TypeError("skiprows: for read_notebooks, a count or a list of rows")
    _check_encoding(encoding)
    shown = _values_mode(values)
    picks, indices, single = _sheet_picks(sheet_name)
    negative = any(i < 0 for i in indices)
    cols = _usecols(usecols)
    names = _check_frame_arguments(names, index_col, dtype)
    first, last, cols = _narrowed((0, 255), cols)
    options = _frame_options(shown, cols, _rows(header, skiprows, nrows),
                             [] if negative else picks, [] if negative else indices)
    framer = _Framer(options, names, index_col, cols if callable(cols) else None, dtype)
    encoded = []
    for path in paths:
        if isinstance(path, bool) or not isinstance(path, (str, bytes)) and \
                not hasattr(path, "__fspath__"):
            raise TypeError(f"paths: a path is a str, bytes or os.PathLike, not {path!r}")
        encoded.append(_os.fsencode(path))
    return _read_many(paths, encoded, encoding, first, last, options, framer, sheet_name,
                      single, threads, errors)


def _read_many(paths, encoded, encoding, first, last, options, framer, sheet_name, single,
               threads, errors):
    reads = _core.ManyReads(encoded, encoding, first, last, options, threads)
    try:
        for index, problem, failure, undefined, parts in (
                read for finished in iter(reads.next, None) for read in finished):
            path = paths[index]
            try:
                if problem is not None:
                    _fail(problem, filename=_os.fspath(path))
                if undefined:
                    _warn_undefined(_os.fsdecode(encoded[index]), encoding, undefined)
                frames = _framed(parts, framer)
                if sheet_name is None:
                    result = {key: frame for key, _n, frame in frames}
                else:
                    result = _pick(frames, sheet_name, single, _os.fsdecode(encoded[index]),
                                   failure)
                _fail(failure, result)
            except (QpwError, MemoryError, ValueError) as e:
                if errors == "raise":
                    raise
                result = e
            yield path, result
    finally:
        reads.close()

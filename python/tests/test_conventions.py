"""read_notebook as pandas users call read_excel: every kind of input, the
exception classes of files that cannot be read, and sheet_name, header,
names, usecols, nrows, skiprows, index_col and dtype against the same reads
made on the whole frame with pandas' own slicing."""

import io
import os
import pathlib

import pandas
import pytest

import qpwfilter
from conftest import SAMPLE

# A sheet with a header row of a repeated name, a row of notes above it.
BOOK = [("Data", [("label", 0, 0, b"notes"),
                  ("label", 0, 1, b"name"), ("label", 1, 1, b"amount"), ("label", 2, 1, b"amount"),
                  ("label", 3, 1, b"code")]
         + [cell for r in range(2, 12) for cell in
            [("label", 0, r, f"n{r}".encode()), ("int", 1, r, r * 10), ("float", 2, r, r / 4),
             ("int", 3, r, 1000 + r)]]),
        ("Data", [("int", 0, 0, 5)]), ("Other", [("int", 0, 0, 7)])]


@pytest.fixture
def book(build, write):
    return write(build.notebook(BOOK))


def test_every_kind_of_input_reads_the_same(book, tmp_path):
    want = qpwfilter.read_notebook(book)
    data = pathlib.Path(book).read_bytes()
    odd = os.fsdecode(b"caf\xe9-\xff.qpw")  # not UTF-8: a str with surrogates
    (tmp_path / odd).write_bytes(data)
    with open(book, "rb") as f:
        inputs = [book, pathlib.Path(book), os.fsencode(book), os.path.join(tmp_path, odd),
                  os.fsencode(os.path.join(tmp_path, odd)), data, bytearray(data),
                  memoryview(data), io.BytesIO(data), f]
        for given in inputs:
            got = qpwfilter.read_notebook(given)
            assert list(got) == list(want), type(given)
            for key in want:
                pandas.testing.assert_frame_equal(got[key], want[key])
    with qpwfilter.open(io.BytesIO(data)) as nb:
        assert [s.key for s in nb.sheets] == ["Data", "Data (2)", "Other"]
    with pytest.raises(TypeError, match="binary mode"):
        qpwfilter.read_notebook(io.StringIO("text"))
    with pytest.raises(TypeError, match="^io "):
        qpwfilter.read_notebook(42)


def test_files_that_cannot_be_read_are_os_errors_too(tmp_path):
    missing = tmp_path / "missing.qpw"
    folder = tmp_path / "folder.qpw"
    folder.mkdir()
    locked = tmp_path / "locked.qpw"
    locked.write_bytes(pathlib.Path(SAMPLE).read_bytes())
    locked.chmod(0)
    cases = [(missing, qpwfilter.NotebookNotFoundError, FileNotFoundError),
             (folder, qpwfilter.NotebookIsADirectoryError, IsADirectoryError)]
    if os.geteuid() != 0:  # root reads any file
        cases.append((locked, qpwfilter.NotebookPermissionError, PermissionError))
    for path, kind, os_kind in cases:
        for read in (qpwfilter.open, qpwfilter.read_notebook):
            with pytest.raises(os_kind) as caught:
                read(path)
            e = caught.value
            assert type(e) is kind and isinstance(e, qpwfilter.QpwError)
            assert isinstance(e, OSError) and e.filename == os.fspath(path) and e.errno
            assert str(e).startswith(f"{path}: ")


@pytest.mark.parametrize("call, error, argument", [
    (dict(sheet_name=1.5), TypeError, "sheet_name"),
    (dict(sheet_name=True), TypeError, "sheet_name"),
    (dict(header=-1), ValueError, "header"),
    (dict(header="1"), TypeError, "header"),
    (dict(nrows=-2), ValueError, "nrows"),
    (dict(skiprows="3"), TypeError, "skiprows"),
    (dict(usecols="A:?"), ValueError, "usecols"),
    (dict(usecols=3), TypeError, "usecols"),
    (dict(index_col=1.0), TypeError, "index_col"),
    (dict(names="ab"), TypeError, "names"),
    (dict(values="typed"), ValueError, "values"),
    (dict(encoding="no-such-page"), ValueError, "encoding"),
    (dict(chunksize=0), ValueError, "chunksize"),
])
def test_bad_arguments_name_the_argument(book, call, error, argument):
    with pytest.raises(error, match=argument):
        result = qpwfilter.read_notebook(book, **call)
        list(result)  # an iterator of chunks checks its arguments when it starts


def test_the_keywords_slice_as_pandas_slices_the_whole_frame(book):
    whole = qpwfilter.read_notebook(book, sheet_name="Data")

    def headed(frame, row):
        """`frame` with its row `row` (from 0) naming the columns, pandas' way."""
        names = [n if isinstance(n, str) else c for n, c in zip(frame.iloc[row], frame.columns)]
        out = frame.iloc[row + 1:].copy()
        out.columns = names
        return out.infer_objects()

    def same(got, want):
        pandas.testing.assert_frame_equal(got, want, check_dtype=False, check_index_type=False,
                                          check_column_type=False)

    same(qpwfilter.read_notebook(book, sheet_name=0), whole)
    same(qpwfilter.read_notebook(book, sheet_name=0, nrows=4), whole.iloc[:4])
    same(qpwfilter.read_notebook(book, sheet_name=0, skiprows=3), whole.iloc[3:])
    same(qpwfilter.read_notebook(book, sheet_name=0, skiprows=[0, 4, 5]),
         whole.drop(index=[1, 5, 6]))
    same(qpwfilter.read_notebook(book, sheet_name=0, skiprows=lambda r: r in (0, 4, 5)),
         whole.drop(index=[1, 5, 6]))
    same(qpwfilter.read_notebook(book, sheet_name=0, usecols="A,C:D"), whole[["A", "C", "D"]])
    same(qpwfilter.read_notebook(book, sheet_name=0, usecols=[0, 3]), whole[["A", "D"]])
    same(qpwfilter.read_notebook(book, sheet_name=0, usecols=["B", "d"]), whole[["B", "D"]])

    headed_frame = headed(whole, 1)
    headed_frame.columns = ["name", "amount", "amount.1", "code"]
    got = qpwfilter.read_notebook(book, sheet_name="Data", header=1)
    assert list(got.columns) == ["name", "amount", "amount.1", "code"]  # as pandas makes them
    same(got, headed_frame)
    assert [str(t) for t in got.dtypes] == ["object", "int64", "float64", "int64"]
    same(qpwfilter.read_notebook(book, sheet_name=0, skiprows=1, header=0, nrows=3),
         headed_frame.iloc[:3])
    same(qpwfilter.read_notebook(book, sheet_name=0, header=1, index_col=0),
         headed_frame.set_index("name"))
    same(qpwfilter.read_notebook(book, sheet_name=0, header=1, index_col="code",
                                 usecols=lambda n: n != "amount.1"),
         headed_frame[["name", "amount", "code"]].set_index("code"))
    same(qpwfilter.read_notebook(book, sheet_name=0, header=1, names=["who", "much"]),
         headed_frame.set_axis(["who", "much", "amount", "code"], axis=1))
    same(qpwfilter.read_notebook(book, sheet_name=0, header=1, dtype={"code": "float64"}),
         headed_frame.astype({"code": "float64"}))


def test_sheet_name_takes_the_keys_of_the_dict(book):
    every = qpwfilter.read_notebook(book)
    assert list(every) == ["Data", "Data (2)", "Other"]
    for key, frame in every.items():
        pandas.testing.assert_frame_equal(qpwfilter.read_notebook(book, sheet_name=key), frame)
    picked = qpwfilter.read_notebook(book, sheet_name=["Other", 0, -2])
    assert list(picked) == ["Other", 0, -2]
    pandas.testing.assert_frame_equal(picked[-2], every["Data (2)"])
    with qpwfilter.open(book) as nb:
        both = nb.to_pandas(sheet_name=["Data (2)", "Other"])
        assert both["Other"].equals(every["Other"])
        assert nb.sheets[1].to_pandas().equals(every["Data (2)"])


def test_a_notebook_reads_the_file_it_opened(build, write):
    path = write(build.notebook([("First", [("int", 0, 0, 1)])]))
    with qpwfilter.open(path) as nb:
        replacement = write(build.notebook([("Second", [("int", 0, 0, 2)])]), "new.qpw")
        os.replace(replacement, path)
        os.unlink(path)
        assert nb.sheets[0].to_pandas().at[1, "A"] == 1
        assert [c.value for c in nb.sheets[0].cells()] == [1]
        assert nb.to_pandas()["First"].at[1, "A"] == 1


def test_chunks_put_together_are_the_whole_sheet(build, write):
    path = write(build.grid_notebook(1000, 3))
    whole = qpwfilter.read_notebook(path, sheet_name=0)
    chunks = list(qpwfilter.read_notebook(path, chunksize=300))
    assert [len(c) for c in chunks] == [300, 300, 300, 100]
    pandas.testing.assert_frame_equal(pandas.concat(chunks), whole)
    headed = list(qpwfilter.read_notebook(path, header=0, skiprows=[5], chunksize=400))
    assert [len(c) for c in headed] == [400, 400, 198]
    assert list(headed[0].columns) == [0.0, 1.0, 2.0]
    stopped = qpwfilter.read_notebook(path, chunksize=10)
    assert len(next(stopped)) == 10
    stopped.close()


def test_undefined_bytes_warn_from_every_entry_point(build, write):
    path = write(build.notebook([("Text", [("label", 0, 0, b"a\x81b")])]))
    for read in (qpwfilter.read_notebook, qpwfilter.open,
                 lambda p: list(qpwfilter.read_notebook(p, chunksize=5))):
        with pytest.warns(UnicodeWarning, match="1 bytes"):
            read(path)


def test_many_notebooks_on_threads_give_what_each_gives(build, write, tmp_path):
    paths = [write(build.random_notebook(seed), f"nb-{seed}.qpw") for seed in range(12)]
    missing = str(tmp_path / "missing.qpw")
    for call in (dict(), dict(sheet_name=0, header=0, usecols="A:C", nrows=5)):
        got = dict(qpwfilter.read_notebooks(paths, threads=4, **call))
        assert sorted(got) == sorted(paths)
        for path in paths:
            want = qpwfilter.read_notebook(path, **call)
            if isinstance(want, dict):
                assert list(got[path]) == list(want)
                for key in want:
                    pandas.testing.assert_frame_equal(got[path][key], want[key])
            else:
                pandas.testing.assert_frame_equal(got[path], want)
    results = dict(qpwfilter.read_notebooks(paths[:3] + [missing], errors="return"))
    assert isinstance(results[missing], qpwfilter.NotebookNotFoundError)
    with pytest.raises(FileNotFoundError):
        list(qpwfilter.read_notebooks([missing] + paths))

"""Every way a file can fail to be a notebook is an exception carrying the
host's one line; a notebook that ends early gives what could be read."""

import os
import subprocess

import pytest

import qpwfilter
from conftest import QPWVIEW, SAMPLE

COMPOUND = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504)


def qpwview_message(path):
    run = subprocess.run([QPWVIEW, path], capture_output=True, check=False)
    return run.stderr.decode().strip().removeprefix("qpwview: ")


@pytest.mark.parametrize("name, data, exception", [
    ("missing", None, qpwfilter.NotebookNotFoundError),
    ("directory", "dir", qpwfilter.NotebookIsADirectoryError),
    ("empty", b"", qpwfilter.NotANotebook),
    ("text", b"name,amount\r\nx,1\r\n", qpwfilter.NotANotebook),
    ("compound", COMPOUND, qpwfilter.NotANotebook),
    ("version", bytes.fromhex("00000200 0310 01000000"), qpwfilter.UnsupportedVersion),
])
def test_a_file_that_is_no_notebook(tmp_path, name, data, exception):
    path = str(tmp_path / name)
    if data == "dir":
        os.mkdir(path)
    elif data is not None:
        with open(path, "wb") as f:
            f.write(data)
    for read in (qpwfilter.open, qpwfilter.read_notebook):
        with pytest.raises(exception) as caught:
            read(path)
        assert type(caught.value) is exception
        assert str(caught.value) == qpwview_message(path)


def test_a_notebook_the_library_refuses_raises_in_every_reading(build, write):
    path = write(build.notebook([]))  # no sheet before the trailer
    message = qpwview_message(path)
    readings = [qpwfilter.open, qpwfilter.read_notebook,
                lambda p: qpwfilter.read_notebook(p, sheet_name=0),
                lambda p: qpwfilter.read_notebook(p, skiprows=lambda row: False),
                lambda p: list(qpwfilter.read_notebooks([p]))]
    for read in readings:
        with pytest.raises(qpwfilter.QpwError) as caught:
            read(path)
        assert str(caught.value) == message


def test_a_notebook_cut_short_gives_what_could_be_read(build, write):
    sheets = [("First", [("int", 0, r, r) for r in range(50)]),
              ("Second", [("int", 0, r, r) for r in range(50)])]
    whole = build.notebook(sheets)
    path = write(whole[:len(whole) * 3 // 4])
    with pytest.raises(qpwfilter.IncompleteNotebook) as caught:
        qpwfilter.open(path)
    message = str(caught.value)
    assert message.startswith(f"{path}: incomplete: the notebook ends at byte ")
    nb = caught.value.partial
    assert isinstance(nb, qpwfilter.Notebook) and not nb.complete
    assert [s.name for s in nb.sheets] == ["First", "Second"]
    # The partial notebook's sheets read what there is without raising again.
    assert nb.sheets[0].to_pandas()["A"].tolist() == list(range(50))
    second = nb.sheets[1].to_pandas()
    assert 0 < len(second) < 50
    assert len(list(nb.sheets[1].cells())) == len(second)

    with pytest.raises(qpwfilter.IncompleteNotebook) as caught:
        qpwfilter.read_notebook(path)
    frames = caught.value.partial
    assert list(frames) == ["First", "Second"]
    assert frames["Second"].equals(second)


def test_no_cut_of_the_sample_crashes_the_interpreter(tmp_path):
    # Each cut runs in this process: any crash ends the test run.
    with open(SAMPLE, "rb") as f:
        data = f.read()
    path = str(tmp_path / "cut.qpw")
    for end in range(0, len(data), max(1, len(data) // 300)):
        with open(path, "wb") as f:
            f.write(data[:end])
        try:
            with qpwfilter.open(path) as nb:
                for sheet in nb.sheets:
                    sheet.to_pandas()
                for graph in nb.graphs:
                    graph.svg()
        except qpwfilter.IncompleteNotebook as e:
            for sheet in e.partial.sheets:
                list(sheet.cells())
        except qpwfilter.QpwError as e:
            assert str(e).startswith(path + ": ")


def test_bad_arguments_are_python_errors():
    with pytest.raises(ValueError):
        qpwfilter.read_notebook(SAMPLE, values="typed")
    with pytest.raises(ValueError):
        qpwfilter.open(SAMPLE, columns="C:A")
    with pytest.raises(ValueError):
        qpwfilter.open(SAMPLE).sheets[0].to_pandas(header=-1)
    nb = qpwfilter.open(SAMPLE)
    nb.close()
    with pytest.raises(ValueError):
        nb.sheets[0].to_pandas()

"""The examples of docs/python.md, run on a notebook given as the argument:

    python3 pandas_examples.py sales.wb2

Its sheets are read as pandas users read workbooks with read_excel."""

import io
import pathlib
import sys

import qpwfilter


def main(path: str) -> None:
    # Every sheet, as a dict by sheet name.
    frames = qpwfilter.read_notebook(path)
    for name, df in frames.items():
        print(name, df.shape)

    # One sheet, its first row naming the columns, three columns of it.
    first = qpwfilter.read_notebook(path, sheet_name=0, header=0, usecols="A:C")
    print(list(first.columns))

    # The first ten rows of data, a row left out above them.
    top = qpwfilter.read_notebook(path, sheet_name=0, skiprows=[0], nrows=10)
    print(len(top))

    # From bytes or a file object, as read_excel takes them.
    data = pathlib.Path(path).read_bytes()
    same = qpwfilter.read_notebook(io.BytesIO(data), sheet_name=0)
    print(same.equals(qpwfilter.read_notebook(data, sheet_name=0)))

    # A large sheet in frames of 1,000 rows, in bounded memory.
    rows = sum(len(chunk) for chunk in qpwfilter.read_notebook(path, sheet_name=0,
                                                                chunksize=1000))
    print(rows)

    # The notebook opened: its sections, a sheet's cells as they are read.
    with qpwfilter.open(path) as nb:
        for sheet in nb.sheets:
            print(sheet.name, sheet.used_range)
        for cell in nb.sheets[0].cells():
            print(cell.address, cell.type, cell.value)
            break
        print(len(nb.to_pandas()))

    # A missing file is a FileNotFoundError too.
    try:
        qpwfilter.read_notebook(path + ".missing")
    except FileNotFoundError as e:
        print(e.filename == path + ".missing")

    # Many notebooks read side by side, their frames as each is read.
    for notebook, sheets in qpwfilter.read_notebooks([path, path], threads=2):
        print(notebook, len(sheets))

    print(qpwfilter.__version__)


if __name__ == "__main__":
    main(sys.argv[1])

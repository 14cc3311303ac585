"""Converts an archive of notebooks on a Dask cluster with qpwfilter.

Each notebook is read on a worker. Either every cell becomes a row of one
long table (a Dask DataFrame: file, sheet, name, address, row, column, kind,
type, value, shown, iso), or each notebook is written as its own CSV file of
that table.

    python3 dask_convert.py --workers 8 --output cells/ archive/*.qpw
    python3 dask_convert.py --scheduler tcp://10.0.0.5:8786 --table cells.csv archive/*.qpw
"""

import argparse
import os
import sys

import dask.bag
import pandas

import qpwfilter

COLUMNS = ["file", "sheet", "name", "address", "row", "column", "kind", "type", "value",
           "shown", "iso"]
META = pandas.DataFrame({c: pandas.Series(dtype="int64" if c in ("sheet", "row", "column")
                                          else "object") for c in COLUMNS})


def notebook_records(path):
    """The cells of every sheet of one notebook as rows of the long table;
    a notebook that ends early gives what could be read, one that cannot be
    read gives none (its problem goes to stderr)."""
    try:
        notebook = qpwfilter.open(path)
    except qpwfilter.IncompleteNotebook as e:
        print(e, file=sys.stderr)
        notebook = e.partial
    except qpwfilter.QpwError as e:
        print(e, file=sys.stderr)
        return []
    file = os.path.basename(path)
    with notebook:
        return [(file, sheet.number, sheet.name, c.address, c.row, c.column, c.kind, c.type,
                 c.value, c.shown, c.iso)
                for sheet in notebook.sheets for c in sheet.cells()]


def notebook_frame(path):
    return pandas.DataFrame(notebook_records(path), columns=COLUMNS).astype(META.dtypes)


def cell_table(paths):
    """One Dask DataFrame of the cells of all notebooks, one partition each."""
    bag = dask.bag.from_sequence(paths, npartitions=max(1, len(paths)))
    return bag.map(notebook_records).flatten().to_dataframe(meta=META)


def write_notebook_csv(path, output):
    """Writes the notebook's cells as OUTPUT/<file name>.csv (the name of the
    file, never text from the notebook); returns (path, cells)."""
    frame = notebook_frame(path)
    frame.to_csv(os.path.join(output, os.path.basename(path) + ".csv"), index=False)
    return path, len(frame)


def convert_each(paths, output):
    os.makedirs(output, exist_ok=True)
    bag = dask.bag.from_sequence(paths, npartitions=max(1, len(paths)))
    return bag.map(write_notebook_csv, output).compute()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("notebooks", nargs="+")
    place = parser.add_mutually_exclusive_group()
    place.add_argument("--scheduler", help="the address of a running Dask scheduler")
    place.add_argument("--workers", type=int, default=os.cpu_count(),
                       help="worker processes of a cluster on this machine")
    out = parser.add_mutually_exclusive_group(required=True)
    out.add_argument("--output", help="a directory for one CSV file per notebook")
    out.add_argument("--table", help="one CSV file of the cells of all notebooks")
    args = parser.parse_args(argv)

    from dask.distributed import Client, LocalCluster
    cluster = None if args.scheduler else LocalCluster(n_workers=args.workers,
                                                       threads_per_worker=1,
                                                       dashboard_address=None)
    with Client(args.scheduler or cluster):
        if args.output:
            done = convert_each(args.notebooks, args.output)
            print(f"{len(done)} notebooks, {sum(n for _, n in done)} cells")
        else:
            cell_table(args.notebooks).to_csv(args.table, single_file=True, index=False)
    if cluster is not None:
        cluster.close()


if __name__ == "__main__":
    main()

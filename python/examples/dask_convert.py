"""Converts an archive of notebooks on a Dask cluster with qpwfilter.

Either every cell becomes a row of one long table (a Dask DataFrame: file,
sheet, name, address, row, column, kind, type, value, shown, iso), each
notebook read on a worker; or a tree of notebooks is converted to CSV files
as `qpwview -r --format csv --output DIR` converts it: the same layout
(DIR/<path below the folder named, without the extension>/sheet-NN.csv) and
the same manifest (DIR/manifest.jsonl), the files written by the workers and
the manifest gathered on the client. A notebook that fails is in the
manifest and on stderr, and the run exits with qpwview's status for the
whole (0 done, 6 a notebook ended early, 2 or 3 a notebook failed).

    python3 dask_convert.py --workers 8 --output csv/ archive/
    python3 dask_convert.py --scheduler tcp://10.0.0.5:8786 --table cells.csv archive/*.qpw
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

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


class ConversionFailed(Exception):
    """A part of the run could not be done at all (qpwview's usage error, or
    the library could not be loaded)."""


def convert_part(part, parts, roots, output, qpwview):
    """Converts the notebooks part, part + parts, ... of the tree on a worker
    with qpwview; returns (part, its manifest lines without the totals, its
    stderr)."""
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "part.jsonl")
        run = subprocess.run([qpwview, "-r", "-j", "1", "--format", "csv", "--output",
                              output, "--part", f"{part}/{parts}", "--report", report, "--",
                              *roots], capture_output=True, check=False)
        if run.returncode not in (0, 2, 3, 6) or not os.path.exists(report):
            raise ConversionFailed(run.stderr.decode(errors="replace").strip())
        with open(report, "rb") as f:
            lines = f.read().splitlines(keepends=True)
    return part, lines[:-1], run.stderr


def worse(a, b):
    """The worse of two exit statuses, as qpwview weighs them: 6 (a notebook
    that ended early) below every other failure."""
    rank = {0: 0, 6: 1}
    return b if rank.get(b, b + 1) > rank.get(a, a + 1) else a


def totals_line(entries, exit_code):
    """The manifest's last line, as qpwview writes it."""
    count = {s: sum(e["status"] == s for e in entries)
             for s in ("complete", "incomplete", "refused", "failed")}
    fields = [("files", len(entries)), *count.items(),
              ("skipped", sum(bool(e.get("skipped")) for e in entries)),
              ("sections", sum(e["sections"] for e in entries)),
              ("sheets", sum(e["sheets"] for e in entries)),
              ("graphs", sum(e["graphs"] for e in entries)),
              ("cells", sum(e["cells"] for e in entries)),
              ("outputs", sum(len(e["outputs"]) for e in entries)),
              ("output_bytes", sum(o["size"] for e in entries for o in e["outputs"]))]
    inner = ", ".join(f'"{name}": {value}' for name, value in fields)
    return f'{{"totals": {{{inner}}}, "exit": {exit_code}}}\n'.encode()


def convert_tree(roots, output, qpwview="qpwview", parts=None):
    """Converts the notebooks below `roots` (folders or files) into `output`
    on the cluster, as `qpwview -r --format csv --output` does, in `parts`
    tasks (default: four for each worker). Writes output/manifest.jsonl;
    returns (the exit status of the run, its manifest entries in input
    order)."""
    from dask.distributed import get_client
    if parts is None:
        parts = 4 * max(1, len(get_client().scheduler_info()["workers"]))
    os.makedirs(output, exist_ok=True)
    bag = dask.bag.from_sequence(range(1, parts + 1), npartitions=parts)
    done = sorted(bag.map(convert_part, parts, list(roots), output, qpwview).compute())
    # Each part says what the walk passed over: every line once.
    said = set()
    for _, _, stderr in done:
        for line in stderr.decode(errors="replace").splitlines(keepends=True):
            if line not in said:
                said.add(line)
                sys.stderr.write(line)
    # Notebook i of the run is line i // parts of part i % parts + 1.
    lines = []
    for i in range(sum(len(part_lines) for _, part_lines, _ in done)):
        lines.append(done[i % parts][1][i // parts])
    entries = [json.loads(line) for line in lines]
    exit_code = 0
    for e in entries:
        if not e.get("skipped"):
            exit_code = worse(exit_code, e["exit"])
    fd, temporary = tempfile.mkstemp(prefix=".manifest.jsonl.", dir=output)
    with os.fdopen(fd, "wb") as f:
        f.writelines(lines)
        f.write(totals_line(entries, exit_code))
    os.replace(temporary, os.path.join(output, "manifest.jsonl"))
    return exit_code, entries


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("notebooks", nargs="+", help="notebooks, or folders of them with --output")
    place = parser.add_mutually_exclusive_group()
    place.add_argument("--scheduler", help="the address of a running Dask scheduler")
    place.add_argument("--workers", type=int, default=os.cpu_count(),
                       help="worker processes of a cluster on this machine")
    out = parser.add_mutually_exclusive_group(required=True)
    out.add_argument("--output", help="a folder for the notebooks' CSV files and the manifest")
    out.add_argument("--table", help="one CSV file of the cells of all notebooks")
    parser.add_argument("--qpwview", default=shutil.which("qpwview") or "qpwview",
                        help="the qpwview program the workers run (default: on PATH)")
    parser.add_argument("--parts", type=int, help="tasks the tree is shared out in")
    args = parser.parse_args(argv)

    from dask.distributed import Client, LocalCluster
    cluster = None if args.scheduler else LocalCluster(n_workers=args.workers,
                                                       threads_per_worker=1,
                                                       dashboard_address=None)
    code = 0
    with Client(args.scheduler or cluster):
        if args.output:
            code, entries = convert_tree(args.notebooks, args.output, args.qpwview, args.parts)
            failed = [e for e in entries if e["exit"] != 0 and not e.get("skipped")]
            print(f"{len(entries)} files, {sum(e['cells'] for e in entries)} cells, "
                  f"{len(failed)} failed or incomplete", file=sys.stderr)
        else:
            cell_table(args.notebooks).to_csv(args.table, single_file=True, index=False)
    if cluster is not None:
        cluster.close()
    return code


if __name__ == "__main__":
    sys.exit(main())

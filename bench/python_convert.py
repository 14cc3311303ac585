"""Notebooks converted to DataFrames through the Python module on several
threads of one process and on a Dask cluster of worker processes: notebooks
per second and the speed-up over one thread.

    /usr/bin/python3 bench/python_convert.py --build build [--notebooks 1000]

--build is a build directory with the module (build/python) and the test
builder (_qpwbuilder), which writes the notebooks: seeded random notebooks of
up to 4 sheets, 12 columns and --rows rows.

The threads take the notebooks --batch at a time, each calling read_notebook;
read_notebooks(paths, threads=N) reads them on threads of its own and makes
the frames in the calling thread; the Dask workers (warmed
by a first run) take workers * 4 parts of the list, each part one task that
sums its frames' sizes on the worker, so only the sums travel.
"""

import argparse
import concurrent.futures
import os
import sys
import tempfile
import time


def convert(path):
    import qpwfilter
    return sum(frame.size for frame in qpwfilter.read_notebook(path).values())


def convert_all(paths):
    return sum(convert(path) for path in paths)


def best_of(runs, work):
    """The fastest of `runs` runs of work(): (seconds, result)."""
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--notebooks", type=int, default=1000)
    parser.add_argument("--rows", type=int, default=40)
    parser.add_argument("--threads", default="1,2,4,8")
    parser.add_argument("--batch", type=int, default=10, help="notebooks per thread task")
    parser.add_argument("--workers", default="2,8", help="Dask worker processes")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    sys.path[:0] = [os.path.join(args.build, "python")]
    os.environ["PYTHONPATH"] = os.pathsep.join(
        [os.path.abspath(os.path.join(args.build, "python")), os.environ.get("PYTHONPATH", "")])
    import _qpwbuilder

    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for seed in range(args.notebooks):
            path = os.path.join(folder, f"nb-{seed:04d}.qpw")
            with open(path, "wb") as f:
                f.write(_qpwbuilder.random_notebook(seed, max_rows=args.rows))
            paths.append(path)
        size = sum(os.path.getsize(p) for p in paths)
        print(f"{len(paths)} notebooks, {size / 1e6:.1f} MB, {os.cpu_count()} cores")
        print(f"{'run':<24}{'seconds':>9}{'notebooks/s':>13}{'speed-up':>10}")

        single = None
        cells = None
        batches = [paths[i:i + args.batch] for i in range(0, len(paths), args.batch)]
        for threads in (int(t) for t in args.threads.split(",")):
            with concurrent.futures.ThreadPoolExecutor(threads) as pool:
                seconds, counted = best_of(args.runs,
                                           lambda: sum(pool.map(convert_all, batches)))
            cells = counted if cells is None else cells
            assert counted == cells
            single = seconds if single is None else single
            print(f"{f'{threads} threads':<24}{seconds:9.2f}{len(paths) / seconds:13.0f}"
                  f"{single / seconds:10.2f}")

        import qpwfilter
        for threads in (int(t) for t in args.threads.split(",")):
            def read_many():
                return sum(frame.size for _path, frames in
                           qpwfilter.read_notebooks(paths, threads=threads)
                           for frame in frames.values())
            seconds, counted = best_of(args.runs, read_many)
            assert counted == cells
            print(f"{f'read_notebooks, {threads}':<24}{seconds:9.2f}"
                  f"{len(paths) / seconds:13.0f}{single / seconds:10.2f}")

        from dask.distributed import Client, LocalCluster
        for workers in (int(w) for w in args.workers.split(",") if w):
            with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                              dashboard_address=None) as cluster, Client(cluster) as client:
                parts = [paths[i::workers * 4] for i in range(workers * 4)]

                def convert_parts():
                    # pure=False: every run's tasks are new to the cluster.
                    return sum(client.gather(client.map(convert_all, parts, pure=False)))

                convert_parts()  # workers import the module once
                seconds, counted = best_of(args.runs, convert_parts)
            assert counted == cells
            print(f"{f'Dask, {workers} workers':<24}{seconds:9.2f}{len(paths) / seconds:13.0f}"
                  f"{single / seconds:10.2f}")
        print(f"({cells} DataFrame cells in all)")


if __name__ == "__main__":
    main()

"""A million cells read into a DataFrame through the Python module, against
qpwview --format csv and pandas.read_csv of its output: seconds and peak
memory of each as whole processes (/usr/bin/time, A and B run in turn, the
medians of the runs and of the pairs' ratios), the import alone, and the
frame's own memory.

    /usr/bin/python3 bench/python_memory.py --build build [--runs 5]

The notebooks are written with the test builder (_qpwbuilder): "numbers",
65,536 rows of 16 columns of numbers, and "mixed", 65,536 rows of 4 columns
each of integers, numbers, dates and short texts.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def mixed_cells(rows):
    cells = []
    for r in range(rows):
        for c in range(4):
            cells.append(("int", c, r, (r * 4 + c) % 30000))
            cells.append(("float", 4 + c, r, r / 7 + c))
            cells.append(("float", 8 + c, r, 36526 + (r + c) % 3000, 1))
            cells.append(("label", 12 + c, r, f"item {(r * 7 + c) % 5000}".encode()))
    return cells


def frame_kib(python, env, path):
    script = ("import sys, qpwfilter; f = qpwfilter.read_notebook(sys.argv[1], sheet_name=0); "
              "print(f.shape, f.memory_usage(deep=True).sum() // 1024)")
    return subprocess.run([python, "-c", script, path], env=env, capture_output=True, text=True,
                          check=True).stdout.strip()


def timed(command, env):
    """(wall seconds, peak KiB) of one run of `command` (a shell line) as
    /usr/bin/time measures the whole process."""
    run = subprocess.run(["/usr/bin/time", "-f", "%e %M", "sh", "-c", command], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         check=False)
    wall, peak = run.stderr.strip().splitlines()[-1].split()
    return float(wall), int(peak)


def compare(a, b, runs, env):
    """A and B (shell lines, B may be None) run in turn `runs` times: the
    medians of each one's wall seconds and peak, and of A/B pair by pair."""
    figures = {"A": [], "B": []}
    for _ in range(runs):
        figures["A"].append(timed(a, env))
        if b:
            figures["B"].append(timed(b, env))
    for name, command in (("A", a), ("B", b)):
        if command:
            walls = [w for w, _ in figures[name]]
            peaks = [p for _, p in figures[name]]
            print(f"{name} = {command}\n  wall s {statistics.median(walls):.3f} "
                  f"(min {min(walls):.3f}, max {max(walls):.3f}), "
                  f"peak MiB {statistics.median(peaks) / 1024:.1f}")
    if b:
        ratios = [wa / wb for (wa, _), (wb, _) in zip(figures["A"], figures["B"]) if wb > 0]
        if ratios:
            print(f"  A/B wall {statistics.median(ratios):.2f} (medians of {len(ratios)} pairs)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-timing", action="store_true", help="the peaks in the process only")
    args = parser.parse_args()
    python_dir = os.path.abspath(os.path.join(args.build, "python"))
    sys.path[:0] = [python_dir]
    import _qpwbuilder
    qpwview = os.path.abspath(os.path.join(args.build, "qpwview"))
    env = {**os.environ, "PYTHONPATH": python_dir, "OPENBLAS_NUM_THREADS": "1"}
    with tempfile.TemporaryDirectory() as folder:
        notebooks = {
            "numbers": _qpwbuilder.grid_notebook(65535, 16),
            "mixed": _qpwbuilder.notebook([("Mixed", mixed_cells(65535))],
                                          styles=[(0x05, 0, 0)]),
        }
        for name, data in notebooks.items():
            path = os.path.join(folder, name + ".qpw")
            with open(path, "wb") as f:
                f.write(data)
            csv = os.path.join(folder, name + ".csv")
            print(f"== {name}: {len(data) / 1e6:.1f} MB notebook; shape and frame KiB:",
                  frame_kib(sys.executable, env, path), flush=True)
            read = (f"{sys.executable} -c \"import sys, qpwfilter; "
                    f"qpwfilter.read_notebook(sys.argv[1], sheet_name=0)\" {path}")
            via_csv = (f"{qpwview} --format csv {path} > {csv} && {sys.executable} -c "
                       f"\"import pandas; pandas.read_csv('{csv}')\"")
            imported = f"{sys.executable} -c \"import pandas, qpwfilter\""
            for a, b in () if args.no_timing else ((read, via_csv), (imported, None)):
                compare(a, b, args.runs, env)
            for values in ("raw", "shown"):
                script = ("import re, sys, qpwfilter; "
                          "hwm = lambda: int(re.search(r'VmHWM:\\s+(\\d+)', "
                          "open('/proc/self/status').read()).group(1)); "
                          "base = hwm(); "
                          "f = qpwfilter.read_notebook(sys.argv[1], sheet_name=0, values=sys.argv[2]); "
                          "peak = hwm(); "
                          "deep = f.memory_usage(deep=True).sum() // 1024; "
                          "print(f'values={sys.argv[2]}: import {base} KiB, peak {peak} KiB, "
                          "frame {deep} KiB, (peak - import) / frame {(peak - base) / deep:.2f}')")
                subprocess.run([sys.executable, "-c", "import pandas; " + script, path, values],
                               env=env, check=True)


if __name__ == "__main__":
    main()

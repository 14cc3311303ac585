"""A million cells read into a DataFrame through the Python module, against
qpwview --format csv and pandas.read_csv of its output: seconds and peak
memory of each as whole processes (farm-bench, A against B run in turn),
the import alone, and the frame's own memory.

    /usr/bin/python3 bench/python_memory.py --build build [--runs 5]

The notebooks are written with the test builder (_qpwbuilder): "numbers",
65,536 rows of 16 columns of numbers, and "mixed", 65,536 rows of 4 columns
each of integers, numbers, dates and short texts.
"""

import argparse
import datetime
import os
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-farm", action="store_true", help="the peaks in the process only")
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
            via_csv = (f"sh -c '{qpwview} --format csv {path} > {csv} && {sys.executable} -c "
                       f"\"import pandas; pandas.read_csv(\\\"{csv}\\\")\"'")
            imported = f"{sys.executable} -c \"import pandas, qpwfilter\""
            for a, b in () if args.no_farm else ((read, via_csv), (imported, None)):
                command = ["farm-bench", "-n", str(args.runs), "--timeout", "600"]
                if b:
                    command += ["--vs", b]
                command += ["--", "sh", "-c", a]
                print("$", " ".join(command), flush=True)
                subprocess.run(command, env=env, check=False)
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

"""Reads that stop when asked and threads from a cold start, each in a fresh
interpreter of its own: Ctrl-C in a read, threads that start reading before
any read, daemon threads inside reads when the interpreter exits, and the
memory of a million-cell read against its frame's."""

import os
import signal
import subprocess
import sys

import pytest

BUILD_PYTHON = os.path.join(os.environ["QPW_BUILD"], "python")


def python(script, *args, **kwargs):
    env = {**os.environ, "PYTHONPATH": BUILD_PYTHON, "OPENBLAS_NUM_THREADS": "1"}
    return subprocess.Popen([sys.executable, "-c", script, *args], env=env, text=True,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


@pytest.fixture
def grid(build, write):
    """A sheet of a million numbers (65,536 rows of 16 columns)."""
    return write(build.grid_notebook(65535, 16), "grid.qpw")


def test_ctrl_c_stops_a_read(grid):
    child = python("""
import sys, qpwfilter
try:
    print("ready", flush=True)
    while True:
        qpwfilter.read_notebook(sys.argv[1], values="shown")
except KeyboardInterrupt:
    print("interrupted")
""", grid)
    assert child.stdout.readline() == "ready\n"
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=60)
    assert (child.returncode, out, err) == (0, "interrupted\n", "")


def test_threads_started_cold_read_and_daemons_end_quietly(build, write, grid):
    small = write(build.random_notebook(7), "small.qpw")
    child = python("""
import concurrent.futures, sys, threading, time, qpwfilter
small, grid = sys.argv[1:]
for threads in (2, 4, 16):
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        frames = list(pool.map(qpwfilter.read_notebook, [small] * threads * 2))
    assert all(list(f) == list(frames[0]) for f in frames)
def forever():
    with qpwfilter.open(grid) as nb:
        while True:
            for _ in nb.sheets[0].cells():
                pass
            qpwfilter.read_notebook(grid)
for _ in range(4):
    threading.Thread(target=forever, daemon=True).start()
time.sleep(0.5)
print("exiting", flush=True)
""", small, grid)
    out, err = child.communicate(timeout=120)
    assert (child.returncode, out, err) == (0, "exiting\n", "")


def test_a_closed_stream_of_cells_stops_its_reading(grid):
    child = python("""
import sys, qpwfilter
with qpwfilter.open(sys.argv[1]) as nb:
    for _ in range(50):  # each stop joins its reading thread
        cells = nb.sheets[0].cells()
        next(cells)
        cells.close()
        next(nb.sheets[0].cells())  # dropped
print("closed")
""", grid)
    out, err = child.communicate(timeout=120)
    assert (child.returncode, out, err) == (0, "closed\n", "")


def test_the_memory_of_a_read_is_near_its_frames(grid):
    child = python("""
import re, sys, pandas, qpwfilter
def hwm():  # the peak resident KiB of this process (ru_maxrss would be the parent's too)
    with open("/proc/self/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1))
values = sys.argv[2]
base = hwm()
frame = qpwfilter.read_notebook(sys.argv[1], sheet_name=0, values=values)
peak = hwm()
print(base, peak, frame.memory_usage(deep=True).sum() // 1024)
""", grid, "raw")
    out, err = child.communicate(timeout=120)
    assert child.returncode == 0, err
    base, peak, frame = (int(n) for n in out.split())
    assert frame > 8 * 65535 * 16 // 1024  # the numbers, and the index
    # bench/python_memory.py measures it; here only loosely.
    assert peak - base <= 3 * frame, (base, peak, frame)


def test_running_out_of_memory_names_the_file(grid):
    child = python("""
import re, resource, sys, pandas, qpwfilter
with open("/proc/self/status") as f:
    size = int(re.search(r"VmSize:\\s+(\\d+)", f.read()).group(1)) * 1024
resource.setrlimit(resource.RLIMIT_AS, (size + 4 * 2**20, resource.RLIM_INFINITY))
try:
    qpwfilter.read_notebook(sys.argv[1])
except MemoryError as e:
    print(e)
""", grid)
    out, err = child.communicate(timeout=120)
    assert (child.returncode, err) == (0, "")
    assert out.startswith(f"{grid}: out of memory reading "), out

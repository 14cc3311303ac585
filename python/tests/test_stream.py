"""Sheet.cells() streams: the cells of qpwview's cell listing, in order, with a
few chunks in memory whatever the size of the sheet."""

import itertools
import subprocess
import sys

import qpwfilter
from conftest import SAMPLE, qpwview_cells


def test_the_cells_of_every_sheet_are_the_cell_listing():
    listing = qpwview_cells(SAMPLE)
    cells = []
    for sheet in qpwfilter.open(SAMPLE).sheets:
        cells += [(sheet.number, sheet.name, c) for c in sheet.cells()]
    assert len(cells) == len(listing)
    for (number, name, cell), want in zip(cells, listing):
        assert (number, name) == (want["sheet"], want["name"])
        got = cell._asdict()
        for key in want.keys() & got.keys():
            assert got[key] == want[key], (cell, want)
        if "type" in want:
            assert got["iso"] == want.get("iso"), (cell, want)


# Walks the grid's cells and prints the peak resident memory in kilobytes.
WALK = """
import resource, sys
import qpwfilter
total = 0.0
count = 0
for cell in qpwfilter.open(sys.argv[1]).sheets[0].cells():
    total += cell.value
    count += 1
print(count, total, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""


def peak_of_walk(path):
    run = subprocess.run([sys.executable, "-c", WALK, path], capture_output=True, text=True,
                         check=True)
    count, total, peak = run.stdout.split()
    return int(count), float(total), int(peak)


def test_a_million_cells_walk_in_the_memory_of_ten_thousand(build, write):
    small = write(build.grid_notebook(625, 16), "small.qpw")
    large = write(build.grid_notebook(62500, 16), "large.qpw")
    small_count, _, small_peak = peak_of_walk(small)
    count, total, peak = peak_of_walk(large)
    assert (small_count, count) == (10_000, 1_000_000)
    assert total == sum(range(count))
    # Held whole, a million cells as Python objects take hundreds of megabytes.
    assert peak - small_peak < 32 * 1024, (small_peak, peak)


def test_a_walk_stopped_early_ends_its_reading(build, write):
    path = write(build.grid_notebook(5000, 4))
    sheet = qpwfilter.open(path).sheets[0]
    walk = sheet.cells()
    first = list(itertools.islice(walk, 10))
    walk.close()
    assert [c.address for c in first[:5]] == ["A1", "B1", "C1", "D1", "A2"]
    assert [c.value for c in first] == list(range(10))
    # The next walk starts again from the first cell.
    assert next(sheet.cells()).address == "A1"

"""Different notebooks read at once on eight threads, started cold (before
any read in this process, which runs this file alone): every read gives
what the same notebook gives read alone afterwards."""

import threading

import pandas

import qpwfilter
from conftest import SAMPLE

THREADS = 8
ROUNDS = 3


def read_all(path):
    """Everything the module gives of a notebook."""
    with qpwfilter.open(path) as nb:
        return {
            "frames": qpwfilter.read_notebook(path),
            "shown": qpwfilter.read_notebook(path, values="shown"),
            "cells": [list(s.cells()) for s in nb.sheets],
            "svg": [g.svg() for g in nb.graphs],
        }


def assert_same(got, want):
    assert list(got["frames"]) == list(want["frames"])
    for name in want["frames"]:
        pandas.testing.assert_frame_equal(got["frames"][name], want["frames"][name])
        pandas.testing.assert_frame_equal(got["shown"][name], want["shown"][name])
    assert repr(got["cells"]) == repr(want["cells"])  # NaN equals no NaN
    assert got["svg"] == want["svg"]


def test_eight_threads_each_read_what_a_read_alone_gives(build, write):
    paths = [write(build.random_notebook(40 + t, max_rows=200), f"nb-{t}.qpw")
             for t in range(THREADS - 1)] + [SAMPLE]
    results = [[] for _ in range(THREADS)]
    errors = []
    start = threading.Barrier(THREADS)

    def run(t):
        try:
            start.wait()
            for _ in range(ROUNDS):
                results[t].append(read_all(paths[t]))
        except BaseException as e:  # reported below, in the test's thread
            errors.append(e)

    threads = [threading.Thread(target=run, args=(t,)) for t in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    alone = [read_all(path) for path in paths]
    assert len({str(a["cells"]) for a in alone}) == THREADS
    for t in range(THREADS):
        assert len(results[t]) == ROUNDS
        for got in results[t]:
            assert_same(got, alone[t])

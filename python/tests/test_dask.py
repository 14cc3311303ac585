"""The Dask example on a LocalCluster of two worker processes gives what the
same conversion gives done serially."""

import os

import pandas
import pytest
from dask.distributed import Client, LocalCluster

import dask_convert
from conftest import SAMPLE


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as c:
        yield c


@pytest.fixture
def paths(build, write):
    return [write(build.random_notebook(seed), f"nb-{seed:02d}.qpw") for seed in range(12)] + \
        [SAMPLE]


def test_the_long_table_of_all_cells(client, paths):
    table = dask_convert.cell_table(paths)
    assert table.npartitions == len(paths)
    got = table.compute()
    serial = pandas.concat([dask_convert.notebook_frame(p) for p in paths])
    assert len(got) == sum(len(dask_convert.notebook_records(p)) for p in paths) > 1000
    pandas.testing.assert_frame_equal(got.reset_index(drop=True), serial.reset_index(drop=True))
    assert client.run(os.getpid).keys() and len(set(client.run(os.getpid).values())) == 2


def test_one_file_per_notebook(client, paths, tmp_path):
    done = dask_convert.convert_each(paths, str(tmp_path / "cells"))
    assert [p for p, _ in done] == paths
    for path, count in done:
        written = (tmp_path / "cells" / (os.path.basename(path) + ".csv")).read_text()
        serial = dask_convert.notebook_frame(path)
        assert count == len(serial)
        assert written == serial.to_csv(index=False)

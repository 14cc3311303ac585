"""The Dask example on a LocalCluster of two worker processes gives what the
same conversion gives done serially."""

import hashlib
import os
import subprocess

import pandas
import pytest
from dask.distributed import Client, LocalCluster

import dask_convert
from conftest import QPWVIEW, SAMPLE


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    # The workers' own files in the test's scratch folder, not the system's.
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None,
                      local_directory=str(tmp_path_factory.mktemp("dask"))) as cluster, \
            Client(cluster) as c:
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


def digests(folder):
    """Every file below the folder, by its path in it, with its SHA-256."""
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def test_a_tree_as_qpwview_converts_it(client, build, tmp_path, capfd):
    tree = tmp_path / "tree"
    for folder, seed in (("1990", 1), ("1991", 2), ("1991/deep", 3)):
        (tree / folder).mkdir(parents=True)
        (tree / folder / "sales.qpw").write_bytes(build.random_notebook(seed))
    (tree / "1991" / "sales.wb2").write_bytes(build.random_notebook(4))
    cut = build.random_notebook(5)
    (tree / "1991" / "cut.qpw").write_bytes(cut[:len(cut) * 2 // 3])
    (tree / "notes.txt").write_text("no notebook\n")
    os.symlink("1990/sales.qpw", tree / "link.qpw")
    serial = tmp_path / "serial" / "out"
    run = subprocess.run([QPWVIEW, "-r", "-j", "1", "--format", "csv", "--output", str(serial),
                          str(tree)], capture_output=True, check=False)
    assert run.returncode == 6, run.stderr.decode()
    spread = tmp_path / "dask" / "out"
    code, entries = dask_convert.convert_tree([str(tree)], str(spread), QPWVIEW, parts=3)
    assert code == 6
    assert [os.path.relpath(e["file"], tree) for e in entries] == [
        "1990/sales.qpw", "1991/cut.qpw", "1991/deep/sales.qpw", "1991/sales.qpw",
        "1991/sales.wb2", "notes.txt"]
    # Output for output the same files, and the same manifest but for where it is.
    outputs = digests(spread)
    assert outputs.pop("manifest.jsonl") and len(outputs) > 10
    assert outputs == {path: digest for path, digest in digests(serial).items()
                       if path != "manifest.jsonl"}
    assert (spread / "manifest.jsonl").read_text().replace(str(spread), "OUT") == \
        (serial / "manifest.jsonl").read_text().replace(str(serial), "OUT")
    assert [e["status"] for e in entries] == ["complete", "incomplete", "complete", "complete",
                                              "complete", "refused"]
    # The failures on the client's stderr, once each.
    err = capfd.readouterr().err
    assert err.count(str(tree / "1991" / "cut.qpw") + ": incomplete: ") == 1
    assert err.count(str(tree / "notes.txt") + ": not a notebook") == 1
    assert err.count(str(tree / "link.qpw") + ": a symbolic link, not followed") == 1

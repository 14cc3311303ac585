"""Fixtures of the module's tests: the sample notebook, qpwview, and notebooks
built in the test itself with the notebook builder (_qpwbuilder)."""

import json
import os
import subprocess

import pytest

import _qpwbuilder

SAMPLE = os.environ["QPW_SAMPLE"]
QPWVIEW = os.environ["QPWVIEW"]

# Style formats: kind in bits 4-6, digits or the date/time code in bits 0-3.
DATE_DMY = 0x05   # DD-Mon-YY
TIME_HMS = 0x0C   # HH:MM:SS
GENERAL = 0x0F


@pytest.fixture
def write(tmp_path):
    """write(bytes, name) -> the path of a file holding them."""
    def write_file(data, name="notebook.qpw"):
        path = tmp_path / name
        path.write_bytes(data)
        return str(path)
    return write_file


@pytest.fixture
def build():
    return _qpwbuilder


def qpwview(*args):
    """qpwview's stdout for these arguments (exit status 0 or 6)."""
    run = subprocess.run([QPWVIEW, *args], capture_output=True, check=False)
    assert run.returncode in (0, 6), run.stderr.decode()
    return run.stdout


def qpwview_json(path):
    return json.loads(qpwview("--format", "json", path))


def qpwview_cells(path):
    return [json.loads(line) for line in qpwview("--format", "cells", path).splitlines()]

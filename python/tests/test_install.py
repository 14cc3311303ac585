"""cmake --install puts the package into the interpreter's site-packages;
installed, it reads a notebook by itself (the filter library is linked in)."""

import os
import re
import subprocess
import sys

from conftest import SAMPLE

BUILD = os.environ["QPW_BUILD"]


def cache_value(name):
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        return re.search(rf"^{name}:\w+=(.*)$", f.read(), re.M).group(1)


def test_the_installed_package_reads_a_notebook(tmp_path):
    root = tmp_path / "root"
    subprocess.run(["cmake", "--install", BUILD, "--component", "python"], check=True,
                   capture_output=True, env={**os.environ, "DESTDIR": str(root)})
    site = cache_value("QPW_PYTHON_INSTALL_DIR")
    assert site == subprocess.run(
        [sys.executable, "-c", "import sysconfig; print(sysconfig.get_paths()['platlib'])"],
        capture_output=True, text=True, check=True).stdout.strip()
    package = root / site.lstrip("/") / "qpwfilter"
    assert sorted(p.name.split(".")[0] for p in package.iterdir()) == ["__init__", "_core"]
    script = ("import qpwfilter, sys; nb = qpwfilter.open(sys.argv[1]); "
              "print(qpwfilter.__file__, len(nb.sheets), nb.sheets[0].to_pandas().shape)")
    env = {"PATH": os.environ["PATH"], "PYTHONPATH": str(package.parent)}
    run = subprocess.run([sys.executable, "-c", script, SAMPLE], capture_output=True, text=True,
                         env=env, cwd=tmp_path, check=True)
    assert run.stdout.split() == [str(package / "__init__.py"), "4", "(13,", "4)"]

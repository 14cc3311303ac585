"""cmake --install puts the package under the install prefix
(lib/python3.X/site-packages), or into the folder QPW_PYTHON_INSTALL_DIR
names, and writes nothing outside them; installed, it reads a notebook by
itself (the filter library is linked in)."""

import os
import subprocess
import sys

from conftest import SAMPLE

BUILD = os.environ["QPW_BUILD"]
SOURCE = os.environ["QPW_SOURCE"]
SITE = f"lib/python{sys.version_info.major}.{sys.version_info.minor}/site-packages"


def installed_files(root):
    return sorted(os.path.relpath(os.path.join(folder, f), root)
                  for folder, _dirs, files in os.walk(root) for f in files)


def check_package(site, cwd):
    package = site / "qpwfilter"
    assert sorted(p.name.split(".")[0] for p in package.iterdir()) == \
        ["__init__", "__init__", "_core", "_graphs", "py"]
    script = ("import qpwfilter, sys; nb = qpwfilter.open(sys.argv[1]); "
              "print(qpwfilter.__file__, len(nb.sheets), nb.sheets[0].to_pandas().shape)")
    env = {"PATH": os.environ["PATH"], "PYTHONPATH": str(site)}
    run = subprocess.run([sys.executable, "-c", script, SAMPLE], capture_output=True, text=True,
                         env=env, cwd=cwd, check=True)
    assert run.stdout.split() == [str(package / "__init__.py"), "4", "(13,", "4)"]


def test_the_package_goes_under_the_prefix(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", BUILD, "--component", "python", "--prefix",
                    str(prefix)], check=True, capture_output=True)
    assert all(f.startswith(SITE + "/qpwfilter/") for f in installed_files(prefix))
    check_package(prefix / SITE, tmp_path)


def test_the_package_goes_where_it_is_told(tmp_path):
    # A build of its own, configured with the folder, so that this build's
    # cache stays as it is.
    build = tmp_path / "build"
    site = tmp_path / "site"
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "-S", SOURCE, "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                    "-DQPW_TESTS=OFF", f"-DQPW_PYTHON_INSTALL_DIR={site}"],
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--build", str(build), "-j", "8", "--target", "qpwfilter_python"],
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--install", str(build), "--component", "python", "--prefix",
                    str(prefix)], check=True, capture_output=True)
    assert not prefix.exists()
    check_package(site, tmp_path)

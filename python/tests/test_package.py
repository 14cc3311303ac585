"""The package as pip builds it: a wheel made offline from a copy of the
tree with the machine's setuptools and pybind11, installed into a virtual
environment of its own, where the documented examples run and mypy accepts
them against the package's stubs."""

import os
import shutil
import subprocess
import sys

from conftest import SAMPLE

SOURCE = os.environ["QPW_SOURCE"]
EXAMPLES = os.path.join(SOURCE, "python", "examples", "pandas_examples.py")


def run(*args, **kwargs):
    done = subprocess.run(args, check=False, capture_output=True, text=True, **kwargs)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    return done


def test_the_wheel_installs_and_runs_the_examples(tmp_path):
    tree = tmp_path / "tree"
    def left_out(folder, names):
        top = os.path.samefile(folder, SOURCE)
        return [n for n in names if n in (".git", "node_modules", "__pycache__") or
                (top and (n.startswith("build") or n == "dist"))]
    shutil.copytree(SOURCE, tree, ignore=left_out)
    run(sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir",
        str(tmp_path / "dist"), cwd=tree)
    wheels = list((tmp_path / "dist").iterdir())
    assert [w.name.split("-")[:2] for w in wheels] == [["qpwfilter", "1.0.0"]]

    venv = tmp_path / "venv"
    run(sys.executable, "-m", "venv", "--system-site-packages", str(venv))
    python = str(venv / "bin" / "python")
    run(python, "-m", "pip", "install", "--no-index", "--no-deps", str(wheels[0]))
    env = {"PATH": os.environ["PATH"], "HOME": str(tmp_path)}
    version = run(python, "-c", "import importlib.metadata as m, qpwfilter; "
                  "print(m.version('qpwfilter'), qpwfilter.__version__, qpwfilter.__file__)",
                  env=env, cwd=tmp_path).stdout.split()
    assert version[:2] == ["1.0.0", "1.0.0"] and version[2].startswith(str(venv))
    out = run(python, EXAMPLES, SAMPLE, env=env, cwd=tmp_path).stdout.splitlines()
    assert out[-4:] == ["True", f"{SAMPLE} 4", f"{SAMPLE} 4", "1.0.0"]

    checked = run(python, "-m", "mypy", "--strict", "--ignore-missing-imports",
                  "--cache-dir", str(tmp_path / "mypy"), EXAMPLES, env=env, cwd=tmp_path)
    assert checked.stdout.startswith("Success")

    # The extension is optimised and carries no debug information.
    core = next((venv / "lib").glob("python3*/site-packages/qpwfilter/_core*.so"))
    sections = run("readelf", "-S", "-W", str(core)).stdout
    assert ".debug_info" not in sections
    run(python, "-m", "pip", "uninstall", "-y", "qpwfilter", env=env, cwd=tmp_path)

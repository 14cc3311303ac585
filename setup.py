"""The build of qpwfilter's extension for pip: CMake builds the target
qpwfilter_python (python/CMakeLists.txt) in setuptools' build folder, and
the version is the project's own (CMakeLists.txt), which the C library and
the extension's __version__ carry too."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(qpwfilter VERSION ([0-9.]+)", f.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DQPW_TESTS=OFF", f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", build, "--target", "qpwfilter_python", "-j",
                        str(os.cpu_count() or 2)], check=True)
        built = os.path.join(build, "python", "qpwfilter", os.path.basename(
            self.get_ext_filename(ext.name)))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built, target)


setup(version=project_version(), ext_modules=[Extension("qpwfilter._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})

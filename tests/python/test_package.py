"""The package as installed: cmake --install into a scratch prefix, then
imported and used from there; its help and type stubs."""

import os
import pathlib
import subprocess
import sys

import cvrp
from conftest import EXAMPLE


def test_installed_by_cmake_it_imports_and_solves(tmp_path):
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["CVRP_BUILD_DIR"],
                    "--prefix", tmp_path], check=True, capture_output=True)
    packages = tmp_path / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / \
        "dist-packages"
    env = dict(os.environ, PYTHONPATH=str(packages))
    code = ("import cvrp; r = cvrp.solve(cvrp.read(%r), time=0); print(cvrp.__file__, r.distance > 0)"
            % str(EXAMPLE))
    out = subprocess.run([sys.executable, "-c", code], env=env, check=True, capture_output=True,
                         text=True, cwd=tmp_path).stdout
    assert out.startswith(str(packages / "cvrp")) and out.endswith(" True\n")
    assert (packages / "cvrp" / "__init__.pyi").exists() and (packages / "cvrp" / "py.typed").exists()


def test_help_gives_the_signature_and_the_docstring():
    assert "solve(instance: cvrp._cvrp.Instance, *, time" in cvrp.solve.__doc__
    assert "progress(seconds, objective)" in cvrp.solve.__doc__
    assert pathlib.Path(cvrp.__file__).with_name("__init__.pyi").exists()

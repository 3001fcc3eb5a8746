"""What the tests of the module share: the paths that ctest hands in."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("CVRP_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLE = SOURCE / "examples" / "sample-n50" / "sample-n50.vrp"
DATA = SOURCE / "tests" / "data" / "vrplib"


@pytest.fixture
def cvrp_solve():
    """Runs the cvrp-solve executable beside the module; returns the finished process."""
    exe = os.environ["CVRP_SOLVE"]

    def run(*args, cwd=None):
        return subprocess.run([exe, *map(str, args)], cwd=cwd, capture_output=True, text=True)

    return run

"""The arguments as solve() and the instances take them: demands that
total 0 are refused when the instance is made."""

import numpy
import pytest

import cvrp

MATRIX = [[0, 1, 2], [1, 0, 3], [2, 3, 0]]


ZERO_DEMANDS = [
    dict(demands=[0, 0, 0], distances=MATRIX),
    dict(demands=[7, 0, 0], distances=MATRIX),  # the depot's demand is not used
    dict(demands=[0, 0, 7], distances=MATRIX, depot=2),
    dict(demands=numpy.zeros(3, dtype=numpy.int64), coordinates=[(0, 0), (0, 1), (1, 0)]),
]


@pytest.mark.parametrize("arguments", ZERO_DEMANDS)
def test_demands_that_total_0_are_refused_as_cvrp_solve_refuses_a_file(cvrp_solve, tmp_path,
                                                                       arguments):
    file = tmp_path / "zero.vrp"
    file.write_text("NAME : zero\nTYPE : CVRP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                    "CAPACITY : 10\nNODE_COORD_SECTION\n1 0 0\n2 0 1\n3 1 0\n"
                    "DEMAND_SECTION\n1 0\n2 0\n3 0\nDEPOT_SECTION\n1\n-1\nEOF\n")
    refusal = cvrp_solve("-q", file).stderr.strip()
    assert refusal.startswith(str(file) + ": ")
    with pytest.raises(ValueError) as raised:
        cvrp.Instance(capacity=10, name="zero", **arguments)
    assert str(raised.value) == "zero: " + refusal[len(str(file)) + 2:]

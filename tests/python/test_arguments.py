"""The arguments as solve() and the instances take them: a wrong type is
TypeError and a number out of range ValueError, each naming the argument;
NumPy's numbers and other integers and reals are taken as Python's; files
and folders that are missing or in the way raise what Python's own calls
raise; demands that total 0 are refused when the instance is made."""

import fractions
import re

import numpy
import pytest

import cvrp
from conftest import EXAMPLE

MATRIX = [[0, 1, 2], [1, 0, 3], [2, 3, 0]]


def small():
    return cvrp.Instance([0, 1, 2], 5, distances=MATRIX)


class Index:
    """An integer that is no int: only __index__, as a NumPy integer has."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Real:
    """A real number that is no float: only __float__."""

    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value


WRONG_TYPES = [
    (dict(time="1"), "time must be a number, not str '1'"),
    (dict(time=True), "time must be a number, not bool"),
    (dict(time=1j), "time must be a number, not complex"),
    (dict(deadline="2"), "deadline must be a number or 'none', not str '2'"),
    (dict(annealing_share=[0.5]), "annealing_share must be a number, not list"),
    (dict(seed="1"), "seed must be an integer, not str '1'"),
    (dict(seed=1.0), "seed must be an integer, not float"),
    (dict(seed=True), "seed must be an integer, not bool"),
    (dict(seed=numpy.bool_(True)), "seed must be an integer, not numpy.bool"),  # bool_ before 2.0
    (dict(run=numpy.float64(2)), "run must be an integer, not numpy.float64"),
    (dict(max_iterations="5"), "max_iterations must be an integer, not str '5'"),
    (dict(vehicles="max"), "vehicles must be an integer or 'min', not str 'max'"),
    (dict(vehicles=2.0), "vehicles must be an integer or 'min', not float"),
    (dict(method=3), "method must be a str, not int"),
    (dict(initial=5), "initial must be a path (str, bytes or os.PathLike), not int"),
    (dict(out=5), "out must be a path (str, bytes or os.PathLike), not int"),
]


@pytest.mark.parametrize("arguments, message", WRONG_TYPES)
def test_a_wrong_type_raises_type_error_naming_the_argument(arguments, message):
    with pytest.raises(TypeError, match="^" + re.escape(message)):
        cvrp.solve(small(), **{"time": 0, **arguments})


def test_the_other_calls_name_their_arguments_too():
    with pytest.raises(TypeError, match="^jobs must be an integer, not str '2'$"):
        cvrp.solve_many(small(), jobs="2", time=0)
    with pytest.raises(TypeError, match="^runs must be an integer, not float$"):
        cvrp.solve_many(small(), runs=[1.0, 2.0], time=0)
    with pytest.raises(TypeError, match="^to_node must be an integer, not str '1'$"):
        small().distance(0, "1")


OUT_OF_RANGE = [
    (dict(seed=2**70), "seed=1180591620717411303424 is out of range: 0..4294967295"),
    (dict(seed=-1), "seed=-1 is out of range: 0..4294967295"),
    (dict(seed=numpy.int64(2**32)), "seed=4294967296 is out of range: 0..4294967295"),
    (dict(max_iterations=2**70),
     "max_iterations=1180591620717411303424 is out of range: 1..9223372036854775807"),
    (dict(max_cycles=-2**70),
     "max_cycles=-1180591620717411303424 is out of range: 1..9223372036854775807"),
    (dict(time=10**400), "time=1" + "0" * 400 + " is out of range: 0.0..2000000.0"),
    (dict(time=float("nan")), "time=nan is out of range: 0.0..2000000.0"),
    (dict(deadline=numpy.float64(-0.5)), "deadline=-0.5 is out of range: 0.0..2000000.0"),
    (dict(annealing_share=Real(1.5)), "annealing_share=<"),
]


@pytest.mark.parametrize("arguments, message", OUT_OF_RANGE)
def test_a_number_out_of_range_raises_value_error_naming_the_argument(arguments, message):
    with pytest.raises(ValueError, match="^" + re.escape(message)):
        cvrp.solve(small(), **{"time": 0, **arguments})


def test_numbers_far_out_of_range_elsewhere():
    with pytest.raises(ValueError, match=r"^jobs=1180591620717411303424 is out of range: 1\.\.4096$"):
        cvrp.solve_many(small(), jobs=2**70, time=0)
    with pytest.raises(IndexError, match="nodes are 0 \\(the depot\\) to 2"):
        small().distance(0, 2**70)


# (the arguments, the setting they give as Result.settings shows it)
ACCEPTED = [
    (dict(seed=numpy.int64(12345)), ("seed", 12345)),
    (dict(seed=numpy.uint32(4294967295)), ("seed", 4294967295)),
    (dict(seed=Index(7)), ("seed", 7)),
    (dict(run=numpy.int16(3)), ("seed", 3000)),
    (dict(max_iterations=numpy.int32(40)), ("max_iterations", 40)),
    (dict(vehicles=numpy.int8(2)), ("vehicles", 2)),
    (dict(time=numpy.float64(0.25)), ("time", 0.25)),
    (dict(time=numpy.float32(0.25)), ("time", 0.25)),
    (dict(time=numpy.int64(1)), ("time", 1.0)),
    (dict(time=Real(0.25)), ("time", 0.25)),
    (dict(time=Index(1)), ("time", 1.0)),
    (dict(time=fractions.Fraction(1, 4)), ("time", 0.25)),
    (dict(deadline=numpy.float32(100)), ("deadline", 100.0)),
]


@pytest.mark.parametrize("arguments, setting", ACCEPTED)
def test_numpy_numbers_and_other_integers_and_reals_are_taken(arguments, setting):
    # A count ends each run, whatever its time.
    result = cvrp.solve(small(), **{"time": 0, "max_iterations": 20, **arguments})
    key, value = setting
    assert result.settings[key] == value


def test_numpy_integers_name_nodes_and_jobs():
    instance = small()
    assert instance.distance(numpy.int64(1), Index(2)) == 3
    many = cvrp.solve_many(instance, runs=numpy.arange(1, 3), jobs=numpy.int64(2), time=0)
    assert [r.seed for r in many] == [1000, 2000]


def write_sol(path, routes):
    path.write_text("".join("Route #%d: %s\n" % (k + 1, " ".join(map(str, route)))
                            for k, route in enumerate(routes)) + "Cost 6\n")


# (the arguments, given the scratch folder; the exception raised)
FILES = [
    (lambda tmp: dict(initial=tmp / "missing.sol"), FileNotFoundError),
    (lambda tmp: dict(initial=str(tmp / "missing" / "start.sol")), FileNotFoundError),
    (lambda tmp: dict(out=tmp / "file"), NotADirectoryError),
    (lambda tmp: dict(out=tmp / "file" / "below"), NotADirectoryError),
]


@pytest.mark.parametrize("arguments, raised", FILES)
@pytest.mark.parametrize("call", ["solve", "solve_many"])
def test_missing_files_and_files_in_a_folders_way_raise_os_errors(tmp_path, arguments, raised,
                                                                  call):
    (tmp_path / "file").write_text("a file, not a folder\n")
    with pytest.raises(raised, match=re.escape(str(tmp_path))):
        getattr(cvrp, call)(small(), method="tabu", time=0, **arguments(tmp_path))


def test_a_missing_start_says_cvrp_solves_message_and_paths_may_be_bytes(cvrp_solve, tmp_path):
    missing = tmp_path / "missing.sol"
    with pytest.raises(FileNotFoundError) as raised:
        cvrp.solve(cvrp.read(EXAMPLE), time=0, initial=missing)
    assert str(raised.value) == cvrp_solve("-q", "--initial", missing, EXAMPLE).stderr.strip()

    start = tmp_path / "start.sol"
    write_sol(start, [[1, 2]])
    result = cvrp.solve(small(), method="tabu", time=0, initial=bytes(start),
                        out=bytes(tmp_path / "out"))
    assert result.settings["initial"] == str(start)
    assert (tmp_path / "out" / "resultados.dat").exists()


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

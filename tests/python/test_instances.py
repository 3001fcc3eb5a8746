"""Instances from files and from arrays: the reader's checks and messages,
and arrays that make the same instance as the file."""

import re

import numpy
import pytest

import cvrp
from conftest import DATA, EXAMPLE


def example_arrays():
    """The demands and coordinates of the shipped example, from its file."""
    text = EXAMPLE.read_text()
    section = lambda name: re.search(name + r"\s*\n(.*?)\n[A-Z]", text, re.S).group(1).split("\n")
    coordinates = [tuple(float(v) for v in line.split()[1:]) for line in section("NODE_COORD_SECTION")]
    demands = [int(line.split()[1]) for line in section("DEMAND_SECTION")]
    return demands, coordinates


@pytest.mark.parametrize("rounding", ["nearest", "none"])
def test_coordinates_give_the_readers_distances(rounding):
    demands, coordinates = example_arrays()
    from_file = cvrp.read(EXAMPLE, round=rounding)
    made = cvrp.Instance(numpy.array(demands), 160, coordinates=numpy.array(coordinates),
                         round=rounding)
    assert made.distances == from_file.distances
    assert made.demands == from_file.demands
    budgets = dict(time=100000, max_iterations=100)
    assert cvrp.solve(made, **budgets).routes == cvrp.solve(from_file, **budgets).routes


def test_a_matrix_with_the_depot_elsewhere_is_numbered_as_the_reader_numbers_it():
    # Depot last: the others keep their order as customers 1..3.
    matrix = [[0, 1, 2, 3], [1, 0, 4, 5], [2, 4, 0, 6], [3, 5, 6, 0]]
    instance = cvrp.Instance([2, 3, 4, 0], 10, distances=matrix, depot=3)
    assert instance.demands == [0, 2, 3, 4]
    assert instance.distances[0] == [0, 3, 5, 6]
    assert instance.distance(1, 2) == 1
    assert cvrp.solve(instance, method="tabu", time=0).feasible


def test_a_missing_or_broken_file_raises_with_cvrp_solves_message(cvrp_solve, tmp_path):
    missing = tmp_path / "missing.vrp"
    with pytest.raises(FileNotFoundError) as raised:
        cvrp.read(missing)
    assert str(raised.value) == cvrp_solve("-q", missing).stderr.strip()

    broken = tmp_path / "broken.vrp"
    broken.write_text("NAME : broken\nDIMENSION : 3\nCAPACITY : 0\n")
    with pytest.raises(ValueError) as raised:
        cvrp.read(broken)
    assert str(raised.value) == cvrp_solve("-q", broken).stderr.strip()
    assert "CAPACITY" in str(raised.value) and ":3:" in str(raised.value)


# (demands, capacity, vehicles, the fewest trucks by hand): loads above half
# the capacity share no truck, so five of 8 need five and three of 6 three,
# though their totals over 10 round up to 4 and 2; four of 4 go two a truck.
FEWEST_TRUCKS = [
    ([0, 8, 8, 8, 8, 8], 10, 5, 5),
    ([0, 6, 6, 6], 10, 3, 3),
    ([0, 4, 4, 4, 4], 10, 2, 2),
]


@pytest.mark.parametrize("demands, capacity, vehicles, fewest", FEWEST_TRUCKS)
def test_min_trucks_counts_the_loads_that_cannot_share_a_truck(demands, capacity, vehicles,
                                                               fewest):
    points = [(10.0 * i, 0.0) for i in range(len(demands))]
    instance = cvrp.Instance(demands, capacity, coordinates=points)
    result = cvrp.solve(instance, time=100000, max_iterations=100, vehicles=vehicles)
    assert result.min_trucks == fewest
    assert (result.feasible, result.trucks) == (True, vehicles)


BAD_ARRAYS = [
    (dict(demands=[0], capacity=5, distances=[[0]]), "the depot and a customer"),
    (dict(demands=[0, 1], capacity=0, distances=[[0, 1], [1, 0]]), "capacity 0 is outside"),
    (dict(demands=[0, -1], capacity=5, distances=[[0, 1], [1, 0]]), "demand -1 of node 1"),
    (dict(demands=[0, 1], capacity=5, distances=[[0, 1]]), "1 rows for 2 nodes"),
    (dict(demands=[0, 1], capacity=5, distances=[[0, 1], [1]]), "row 1 of the distance matrix"),
    (dict(demands=[0, 1], capacity=5, distances=[[0, -1], [1, 0]]), "is negative"),
    (dict(demands=[0, 1], capacity=5, distances=[[0, 1e39], [1, 0]]), "single precision"),
    (dict(demands=[0, 1], capacity=5, coordinates=[(0, 0)]), "1 coordinates for 2 nodes"),
    (dict(demands=[0, 1], capacity=5, coordinates=[(0, 0), (0, float("nan"))]), "node 1"),
    (dict(demands=[0, 1], capacity=5), "neither distances nor coordinates"),
    (dict(demands=[0, 1], capacity=5, distances=[[0, 1], [1, 0]], depot=2), "depot 2"),
]


@pytest.mark.parametrize("arguments, words", BAD_ARRAYS)
def test_bad_arrays_raise_value_error_saying_why(arguments, words):
    with pytest.raises(ValueError, match=re.escape(words)):
        cvrp.Instance(**arguments)


def test_settings_that_the_front_end_refuses_raise_its_message():
    instance = cvrp.Instance([0, 9], 5, distances=[[0, 1], [1, 0]], name="tight")
    with pytest.raises(ValueError, match="customer 1 demands 9, more than the capacity 5"):
        cvrp.solve(instance, method="tabu", time=0)
    with pytest.raises(ValueError, match=r"unknown method 'fast' \(methods: annealing, tabu"):
        cvrp.solve(cvrp.read(EXAMPLE), method="fast")
    with pytest.raises(ValueError, match="out of range"):
        cvrp.solve(cvrp.read(EXAMPLE), time=-1)


def test_a_large_instance_from_coordinates_is_solved_by_ils_alone():
    # 20,000 customers on a grid: no matrix is made for ils (its 1.6 GB
    # would be the limit otherwise); the methods that read one refuse.
    side = 142
    points = numpy.array([(float(i % side), float(i // side)) for i in range(20001)])
    demands = numpy.array([0] + [1] * 20000)
    instance = cvrp.Instance(demands, 100, coordinates=points)
    assert instance.distance(0, side + 1) == 1  # nint(sqrt 2)
    with pytest.raises(ValueError, match="distance\\(i, j\\) gives any one"):
        instance.distances
    result = cvrp.solve(instance, time=1)
    assert result.feasible
    assert sorted(c for route in result.routes for c in route) == list(range(1, 20001))
    with pytest.raises(ValueError, match="ils, the default method, takes larger instances"):
        cvrp.solve(instance, method="tabu", time=0)


def test_a_route_duration_limit_is_read_and_counted_as_cvrp_solve_counts_it(cvrp_solve):
    # Legs of whole lengths, DISTANCE 24, SERVICE_TIME 2.5: one route for the
    # three customers takes at least 24 + 3 x 2.5, above the limit.
    path = DATA / "route_durations.vrp"
    instance = cvrp.read(path)
    assert (instance.duration_limit, instance.service_time) == (24.0, 2.5)
    plain = cvrp.read(EXAMPLE)
    assert (plain.duration_limit, plain.service_time) == (None, 0.0)

    def above(route):  # as cvrp-solve sums it: the legs in double, then the service
        nodes = [0, *route, 0]
        length = sum(instance.distance(a, b) for a, b in zip(nodes, nodes[1:]))
        return max(0.0, length + instance.service_time * len(route) - instance.duration_limit)

    one_route = cvrp.solve(instance, vehicles=1, time=100000, max_iterations=50)
    assert (one_route.feasible, one_route.excess) == (False, 0)
    assert one_route.duration_excess == sum(above(r) for r in one_route.routes) > 0
    result = cvrp.solve(instance, time=100000, max_iterations=50)
    assert result.duration_excess == sum(above(r) for r in result.routes)
    assert result.feasible == (result.excess == 0 and result.duration_excess == 0)

    # Only ils takes the limit, as cvrp-solve refuses the others.
    with pytest.raises(ValueError) as raised:
        cvrp.solve(instance, method="tabu", time=0)
    assert str(raised.value) == cvrp_solve("-q", "--method", "tabu", path).stderr.strip()

    # The same limit given with arrays: the same instance, the same run.
    made = cvrp.Instance(instance.demands, instance.capacity, coordinates=instance.coordinates,
                         duration_limit=24, service_time=2.5)
    assert (made.duration_limit, made.service_time) == (24.0, 2.5)
    again = cvrp.solve(made, time=100000, max_iterations=50)
    assert (again.routes, again.duration_excess) == (result.routes, result.duration_excess)
    for bad in ({"duration_limit": 0}, {"duration_limit": -1}, {"service_time": -0.5},
                {"service_time": float("inf")}):
        with pytest.raises(ValueError):
            cvrp.Instance(instance.demands, instance.capacity, coordinates=instance.coordinates,
                          **bad)

"""A run through the module is cvrp-solve's run with the same settings, bit
for bit: the same routes, distance and objective (budgets of counts, so
that no clock decides where a run ends)."""

import json

import pytest

import cvrp
from conftest import DATA, EXAMPLE

# (cvrp-solve's options, solve()'s arguments, the instance, its rounding)
CASES = [
    (["--max-iterations", 300], dict(max_iterations=300), EXAMPLE, "nearest"),  # the default method
    (["--method", "hybrid", "--max-cycles", 3, "--max-restarts", 2],
     dict(method="hybrid", max_cycles=3, max_restarts=2), EXAMPLE, "nearest"),
    (["--method", "tabu", "--max-restarts", 3, "--round", "none", "--seed", 12345],
     dict(method="tabu", max_restarts=3, seed=12345), EXAMPLE, "none"),
    (["--method", "annealing", "--max-cycles", 4, "--run", 2, "--vehicles", "min"],
     dict(method="annealing", max_cycles=4, run=2, vehicles="min"), EXAMPLE, "nearest"),
    (["--classic", "--max-cycles", 2, "--max-restarts", 1, "--penalty", 500],  # its default: hybrid
     dict(classic=True, max_cycles=2, max_restarts=1, penalty=500), DATA / "depot_third.vrp",
     "nearest"),
]


@pytest.mark.parametrize("options, arguments, instance, rounding", CASES)
def test_a_run_is_cvrp_solves_run(cvrp_solve, tmp_path, options, arguments, instance, rounding):
    done = cvrp_solve("-q", "--time", 100000, *options, "--json", tmp_path / "run.json", "--sol",
                      tmp_path / "run.sol", "--sol-infeasible", "--out", tmp_path / "cli", instance)
    assert done.returncode in (0, 3), done.stderr
    expected = json.loads((tmp_path / "run.json").read_text())["runs"][0]

    result = cvrp.solve(cvrp.read(instance, round=rounding), time=100000, **arguments)
    assert result.routes == expected["routes"]
    assert result.distance == expected["distance"]  # exact: JSON keeps every bit of a double
    assert result.objective == expected["objective"]
    assert result.seed == expected["seed"]
    assert (result.feasible, result.trucks) == (expected["feasible"], expected["trucks"])
    assert (result.iterations, result.moves) == (expected["iterations"], expected["moves"])
    result.write_sol(tmp_path / "module.sol")
    assert (tmp_path / "module.sol").read_text() == (tmp_path / "run.sol").read_text()


def test_the_history_is_the_new_bests_of_the_logs_in_time_order(tmp_path):
    result = cvrp.solve(cvrp.read(EXAMPLE), time=100000, method="hybrid", max_cycles=3,
                        max_restarts=2, out=tmp_path)
    times = [seconds for seconds, _ in result.history]
    assert times == sorted(times)
    assert "%.2f" % result.history[-1][1] == "%.2f" % result.objective
    lines = sum(len((tmp_path / log).read_text().splitlines()) for log in ("fo_SA.out", "fo_BT.out"))
    assert len(result.history) == lines
    assert (tmp_path / "resultados.dat").read_text().startswith("6\t  ")


def test_time_to_best_is_the_time_of_the_last_new_best():
    # Six customers: the best is found at once, and the run goes on for its
    # second, so the time to the best is far from the run's whatever the
    # machine's speed.  The logs keep two decimals of the times.
    result = cvrp.solve(cvrp.read(DATA / "small_euc.vrp"), time=1)
    assert result.time_to_best <= result.seconds
    assert result.history
    assert abs(result.time_to_best - result.history[-1][0]) <= 0.0051


def test_progress_gets_falling_bests_from_the_calling_thread():
    seen = []
    result = cvrp.solve(cvrp.read(EXAMPLE), time=100000, max_iterations=300,
                        progress=lambda seconds, objective: seen.append(objective))
    assert seen and seen == sorted(seen, reverse=True) and len(set(seen)) == len(seen)
    assert seen[-1] == result.objective


def test_solve_many_is_the_runs_one_by_one():
    instance = cvrp.read(EXAMPLE)
    budgets = dict(time=100000, max_iterations=200)
    many = cvrp.solve_many(instance, runs=range(3, 7), jobs=4, **budgets)
    alone = [cvrp.solve(instance, run=run, **budgets) for run in range(3, 7)]
    assert [r.settings["run"] for r in many] == [3, 4, 5, 6]
    assert [(r.routes, r.distance, r.objective) for r in many] == \
           [(r.routes, r.distance, r.objective) for r in alone]


def test_a_failed_run_keeps_the_runs_that_ended_on_the_exception(tmp_path):
    # A file where run 2's folder must go fails run 2 when it starts.
    (tmp_path / "run-002").write_text("not a folder\n")
    with pytest.raises(RuntimeError, match="run 2 failed") as caught:
        cvrp.solve_many(cvrp.read(EXAMPLE), runs=range(1, 3), jobs=1, time=0, method="hybrid",
                        out=tmp_path)
    assert [r.seed for r in caught.value.results] == [1000]
    assert cvrp.last_result is not None


def test_the_fewest_trucks_are_cvrp_solves(cvrp_solve, tmp_path):
    # 24 customers of 6 to 9 units in trucks of 10: 18 by their total, 24 by
    # the customers above half the capacity, each alone in its truck.
    points = "".join(f"{c + 2} {10 * (c % 6)} {10 + 10 * (c // 6)}\n" for c in range(24))
    demands = "".join(f"{c + 2} {6 + c % 4}\n" for c in range(24))
    path = tmp_path / "heavy.vrp"
    path.write_text("NAME : heavy\nTYPE : CVRP\nDIMENSION : 25\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                    f"CAPACITY : 10\nNODE_COORD_SECTION\n1 0 0\n{points}DEMAND_SECTION\n1 0\n"
                    f"{demands}DEPOT_SECTION\n1\n-1\nEOF\n")
    done = cvrp_solve("-q", "--max-iterations", 50, "--json", tmp_path / "run.json", "--out",
                      tmp_path / "cli", path)
    assert done.returncode == 0, done.stderr
    expected = json.loads((tmp_path / "run.json").read_text())
    result = cvrp.solve(cvrp.read(path), time=100000, max_iterations=50)
    assert result.min_trucks == expected["instance"]["min_trucks"] == 24
    assert result.settings["vehicles"] == expected["settings"]["routes"] == 24
    assert result.feasible and result.trucks == 24

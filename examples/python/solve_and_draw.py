#!/usr/bin/env python3
"""Reads an instance, solves it with 4 seeds at a time, prints a small table
of the runs and draws the best run's routes to a PNG.

    PYTHONPATH=build/python python3 examples/python/solve_and_draw.py \\
        examples/sample-n50/sample-n50.vrp --time 10 --png routes.png
"""

import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")  # a file, no display needed
import matplotlib.pyplot as plt

import cvrp

EXAMPLE = pathlib.Path(__file__).resolve().parents[1] / "sample-n50" / "sample-n50.vrp"


def print_table(results):
    print(f"{'run':>4} {'seed':>6} {'distance':>10} {'trucks':>6} {'to best':>8} {'seconds':>8}")
    for r in results:
        print(f"{r.settings['run']:>4} {r.seed:>6} {r.distance:>10.2f} {r.trucks:>6} "
              f"{r.time_to_best:>8.2f} {r.seconds:>8.2f}")


def draw(instance, best, png):
    points = instance.coordinates
    figure, axes = plt.subplots(figsize=(7.5, 6))
    for k, route in enumerate(best.routes):
        stops = [points[0]] + [points[c] for c in route] + [points[0]]
        axes.plot([p[0] for p in stops], [p[1] for p in stops], "-o", markersize=3,
                  linewidth=1.2, label=f"truck {k + 1}, load {sum(instance.demands[c] for c in route)}")
    axes.plot(*points[0], "ks", markersize=9, label="depot")
    axes.set_title(f"{instance.name}: distance {best.distance:g}, {best.trucks} trucks "
                   f"(seed {best.seed})")
    axes.set_aspect("equal")
    axes.legend(fontsize="small", loc="upper left", bbox_to_anchor=(1.01, 1))
    figure.tight_layout()
    figure.savefig(png, dpi=100)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("instance", nargs="?", default=EXAMPLE, help="a .vrp file")
    parser.add_argument("--time", type=float, default=10, help="seconds per run")
    parser.add_argument("--png", default="routes.png", help="the picture's file")
    args = parser.parse_args()

    instance = cvrp.read(args.instance)
    results = cvrp.solve_many(instance, runs=range(1, 5), jobs=4, time=args.time)
    print_table(results)
    best = min(results, key=lambda r: (not r.feasible, r.distance))
    if instance.coordinates is None:
        print(f"{instance.name} has no coordinates: no picture")
        return
    draw(instance, best, args.png)
    print(f"the best routes (run {best.settings['run']}) in {args.png}")


if __name__ == "__main__":
    main()

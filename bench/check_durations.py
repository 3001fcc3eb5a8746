"""Re-checks the answers of bench/duration_quality.sh apart from cvrp-solve:
each route's load and duration (unrounded EUC_2D legs rounded to single
precision, summed in double, plus SERVICE_TIME a customer) against the
limits, every customer served once, and the distance's gap to the best
known value in the instance's COMMENT (when it is a number).

    python3 bench/check_durations.py OUT FILE.vrp...
"""
import glob
import math
import os
import struct
import sys


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def read_instance(path):
    keys, points, demand, section = {}, {}, {}, None
    for line in open(path):
        words = line.replace(":", " : ", 1).split()
        if not words:
            continue
        if len(words) >= 3 and words[1] == ":":
            keys[words[0]] = line.split(":", 1)[1].strip()
            section = None
        elif words[0].endswith("SECTION") or words[0] == "EOF":
            section = words[0]
        elif section == "NODE_COORD_SECTION":
            points[int(words[0]) - 1] = (float(words[1]), float(words[2]))
        elif section == "DEMAND_SECTION":
            demand[int(words[0]) - 1] = int(words[1])
    return keys, points, demand


def main():
    out, files = sys.argv[1], sys.argv[2:]
    gaps, feasible, runs = [], 0, 0
    for path in files:
        keys, points, demand = read_instance(path)
        limit = float(keys.get("DISTANCE", "inf"))
        service = float(keys.get("SERVICE_TIME", "0"))
        capacity = int(keys["CAPACITY"])
        try:
            best_known = float(keys.get("COMMENT", ""))
        except ValueError:
            best_known = None
        name = os.path.basename(path)[:-4]
        for run in sorted(glob.glob(f"{out}/{name}-s*")):
            runs += 1
            length, served, ok = 0.0, [], True
            for line in open(f"{run}/best.sol"):
                if not line.startswith("Route"):
                    continue
                route = [int(c) for c in line.split(":", 1)[1].split()]
                served += route
                nodes = [0] + route + [0]
                legs = sum(single(math.dist(points[a], points[b])) for a, b in zip(nodes, nodes[1:]))
                length += legs
                ok &= legs + service * len(route) <= limit
                ok &= sum(demand[c] for c in route) <= capacity
            ok &= sorted(served) == list(range(1, len(points)))
            feasible += ok
            gap = 100 * (length - best_known) / best_known if best_known else float("nan")
            if best_known:
                gaps.append(gap)
            print(f"{os.path.basename(run):<16} distance {length:12.3f}  gap {gap:7.3f}%  "
                  f"{'feasible' if ok else 'INFEASIBLE'}")
    mean = sum(gaps) / len(gaps) if gaps else float("nan")
    print(f"{feasible} of {runs} runs feasible; mean gap {mean:.3f}% over {len(gaps)} runs")


main()

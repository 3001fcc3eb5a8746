#!/usr/bin/env python3
"""Writes distancia.dat and demanda.dat from a EUC_2D VRPLIB instance.

The depot (the node named in DEPOT_SECTION, node 1 in the usual files) becomes
node 0 and the other nodes keep their order as 1..n.  Every ordered pair of
distinct nodes gets one record with the unrounded Euclidean distance, written
"%d, %d, %.6f".  Six decimals are the classic form of these files and the one
the shipped pair and its recorded runs use; they do not always give back the
single-precision value of the exact distance (330 of the 2550 distances of
sample-n50 read back one unit in the last place away), so a run on the pair and
a run on the .vrp file with unrounded distances can differ.

    tools/vrp_to_dat.py examples/sample-n50/sample-n50.vrp examples/sample-n50
"""
import math
import sys


def read_vrp(path):
    coords, demands, depot = {}, {}, None
    section = None
    with open(path) as f:
        for line in f:
            words = line.replace(":", " : ", 1).split()
            if not words or words[0] == "EOF":
                continue
            if words[0].endswith("_SECTION"):
                section = words[0]
                continue
            if len(words) > 1 and words[1] == ":":
                section = None
                continue
            if section == "NODE_COORD_SECTION":
                coords[int(words[0])] = (float(words[1]), float(words[2]))
            elif section == "DEMAND_SECTION":
                demands[int(words[0])] = int(words[1])
            elif section == "DEPOT_SECTION" and int(words[0]) != -1:
                depot = int(words[0])
    return coords, demands, depot if depot is not None else 1


def main(vrp, out_dir):
    coords, demands, depot = read_vrp(vrp)
    order = [depot] + sorted(node for node in coords if node != depot)
    with open(f"{out_dir}/distancia.dat", "w") as f:
        for a, na in enumerate(order):
            for b, nb in enumerate(order):
                if a != b:
                    (xa, ya), (xb, yb) = coords[na], coords[nb]
                    f.write("%d, %d, %.6f\n" % (a, b, math.hypot(xa - xb, ya - yb)))
    with open(f"{out_dir}/demanda.dat", "w") as f:
        for a, node in enumerate(order[1:], start=1):
            f.write("%d, %d\n" % (a, demands[node]))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])

#!/usr/bin/env python3
"""Fails when units of the tree include each other in a circle.

A unit is a .cpp file with the .h of the same name beside it (either may be
alone).  Unit A depends on unit B when A's .cpp or .h includes B's .h by its
path from the top of the tree.  Every circle of dependencies is printed, one
line each, and the exit status is 1; none: status 0.
"""
import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def tracked_sources(root):
    listed = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, check=True,
                            capture_output=True, text=True).stdout.split()
    return [Path(p) for p in listed]


def unit_graph(root, files):
    present = {str(p) for p in files}
    graph = {}
    for path in files:
        unit = str(path.with_suffix(""))
        deps = graph.setdefault(unit, set())
        text = (root / path).read_text(encoding="utf-8", errors="replace")
        for included in INCLUDE.findall(text):
            # Includes are named from the top of the tree, or beside the file.
            for candidate in (included, str(path.parent / included)):
                if candidate in present:
                    target = str(Path(candidate).with_suffix(""))
                    if target != unit:
                        deps.add(target)
                    break
    return graph


def circles(graph):
    """The strongly connected components of more than one unit (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    found = circles(unit_graph(root, tracked_sources(root)))
    for component in found:
        print("include circle: " + " <-> ".join(component), file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

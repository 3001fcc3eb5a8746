"""Ctrl-C in a Python that is solving: the search ends long before its
budget (the result says the interrupt ended it) and KeyboardInterrupt
carries the best so far; other threads ran meanwhile."""

import os
import signal
import subprocess
import sys
import time

from conftest import EXAMPLE

CHILD = r"""
import sys, threading, cvrp
ticks = 0
def tick():
    global ticks
    while True:
        ticks += 1
        threading.Event().wait(0.01)
threading.Thread(target=tick, daemon=True).start()
instance = cvrp.read(sys.argv[1])
started = []
def progress(seconds, objective):
    if not started:
        started.append(1)
        print("started", flush=True)
try:
    cvrp.solve(instance, time=60, progress=progress)
except KeyboardInterrupt as e:
    r = e.result
    print("interrupted", r.interrupted, r.feasible or not r.feasible, len(r.routes) > 0,
          r.distance > 0, cvrp.last_result is r or cvrp.last_result.distance == r.distance,
          ticks > 10, flush=True)
"""


def test_ctrl_c_ends_a_long_solve_with_the_best_so_far():
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(EXAMPLE)], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    assert child.stdout.readline() == "started\n"
    time.sleep(0.5)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=30)  # of a budget of 60 s
    assert child.returncode == 0
    assert out == "interrupted True True True True True True\n"

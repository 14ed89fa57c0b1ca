#!/usr/bin/env python3
"""An idle window costs almost nothing: after the banner, with no input, each program uses less
than 2% of one core over several seconds (user and system time from /proc).

Usage: idle.py PROGRAM...
"""
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, run_checks

LIMIT = 0.02
SECONDS = 5


def check(xvfb, program):
    prog = Program(xvfb, program)
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        time.sleep(1)
        before, t0 = prog.cpu_seconds(), time.monotonic()
        time.sleep(SECONDS)
        after, t1 = prog.cpu_seconds(), time.monotonic()
        share = (after - before) / (t1 - t0)
        print("%s: idle window used %.2f%% of one core over %.1f s" % (
            prog.name, 100 * share, t1 - t0))
        if share >= LIMIT:
            fail("%s: an idle window used %.2f%% of one core (limit %.0f%%)" % (
                prog.name, 100 * share, 100 * LIMIT))
    finally:
        prog.stop()


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""Idle means idle. With nothing to do, a program in its window sleeps until an event comes: over
5 s after the banner it does not wake once (its threads' voluntary context switches from /proc)
and uses less than 2% of one core; keys and mouse travel wake it and reach the screen, and once
they are shown it sleeps without waking again. Headless, the host never sleeps on anything: a
script runs to its end without a wait, also past a beep and the banner's pause.

Usage: idle.py PROGRAM...
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, run_checks

LIMIT = 0.02
SECONDS = 5
SPEED = 8  # dots of travel per cell at the default mouse speed
ACTIONS = 800  # keys of the headless script


def wake_ups(prog):
    """The times the program's threads went to sleep and woke again, so far."""
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % prog.proc.pid):
        with open(status) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def quiet(prog, seconds, what):
    """Measures seconds with nothing happening; fails on any wake-up."""
    time.sleep(0.5)
    woken, cpu, t0 = wake_ups(prog), prog.cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    woken, cpu, t1 = wake_ups(prog) - woken, prog.cpu_seconds() - cpu, time.monotonic()
    share = cpu / (t1 - t0)
    print("%s: %s: %d wake-ups and %.2f%% of one core over %.1f s" % (
        prog.name, what, woken, 100 * share, t1 - t0), flush=True)
    if woken:
        fail("%s woke %d times over %.1f s with nothing happening (%s)" % (
            prog.name, woken, t1 - t0, what))
    if share >= LIMIT:
        fail("%s: an idle window used %.2f%% of one core (limit %.0f%%)" % (
            prog.name, 100 * share, 100 * LIMIT))


def window(xvfb, program):
    prog = Program(xvfb, program)
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        quiet(prog, SECONDS, "after the banner")
        before = wake_ups(prog)
        prog.xvfb.tool("xdotool", "key", "--delay", "30", "Right", "Right", "Down")
        prog.wait_for("the pointer moved by the arrow keys", pointer_check(prog, 2, 1))
        prog.xvfb.tool("xdotool", "mousemove_relative", "--", str(2 * SPEED), "0")
        prog.wait_for("the pointer moved by mouse travel", pointer_check(prog, 4, 1))
        if wake_ups(prog) == before:
            fail("%s took keys and mouse travel without waking" % prog.name)
        quiet(prog, 2, "after keys and mouse travel")
    finally:
        prog.stop()


def headless(program):
    """A script of many actions, a beep among them (the pause of Ctrl+Z with nothing to undo),
    with the program's output in a file: far fewer voluntary context switches than actions
    (a wait of any kind at each action would take one an action at least)."""
    with tempfile.TemporaryDirectory(prefix="yarvo-idle-") as work:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write("key ctrl+z\n" + "key Right Down Left Up\n" * (ACTIONS // 4) + "key ctrl+z\n")
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(YARVO_SCRIPT=script, XDG_STATE_HOME=os.path.join(work, "state"))
        with open(os.path.join(work, "out.txt"), "w") as out:
            proc = subprocess.Popen([os.path.abspath(program)], cwd=work, env=env,
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=out)
            _, status, usage = os.wait4(proc.pid, 0)
        with open(os.path.join(work, "out.txt")) as f:
            said = f.read()
        name = os.path.basename(program)
        print("%s: headless: %d voluntary context switches, %.3f s of CPU" % (
            name, usage.ru_nvcsw, usage.ru_utime + usage.ru_stime), flush=True)
        if os.waitstatus_to_exitcode(status) != 3 or "beep" not in said:
            fail("%s: the headless run ended with %d, saying %r" % (
                name, os.waitstatus_to_exitcode(status), said))
        # The start and the end block now and then on a busy machine (a page brought in, the
        # output file's lock); a wait at each action would block once an action at least.
        if usage.ru_nvcsw * 10 > ACTIONS:
            fail("%s: the headless host slept %d times on a script of %d actions" % (
                name, usage.ru_nvcsw, ACTIONS))


def check(xvfb, program):
    headless(program)
    window(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

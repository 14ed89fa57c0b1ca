#!/usr/bin/env python3
"""A message box never holds off the program's end. With a box up, SIGTERM and SIGHUP end the
program as they do anywhere else: status 128 + the signal, the box closed at once and nothing of it
left running, and with unsaved changes the pattern written to RECOVER.VEK first. SIGKILL takes the
box with the program. The boxes: the start-up box before the window (a bad YARVO_SCALE), the
start-up box at the program's end (an unknown keyword in YARVO.CFG), and the close question over
an edited pattern.

Usage: boxes.py PROGRAM...
"""
import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, run_checks
from desktop import dialog_ids
from ending import edit, own_output

SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGKILL)


def box_processes(prog):
    """The processes the program's threads have started: the box's own."""
    pids = []
    task_dir = "/proc/%d/task" % prog.proc.pid
    for task in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, task, "children")) as f:
                pids += [int(p) for p in f.read().split()]
        except OSError:
            pass
    return pids


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def start_boxes(prog):
    return prog.xvfb.message_boxes(prog.name)


def wait_box(prog, boxes, what):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        ids = boxes(prog)
        if ids:
            time.sleep(0.2)  # the box drawn and waiting
            return ids[0]
        if prog.proc.poll() is not None:
            fail("%s ended with status %d before %s showed" % (prog.name, prog.proc.returncode, what))
        time.sleep(0.05)
    fail("%s: no %s within 10 s" % (prog.name, what))


def ends_with_its_box(prog, boxes, what, sig, unsaved):
    box = wait_box(prog, boxes, what)
    helpers = box_processes(prog)
    os.kill(prog.proc.pid, sig)
    try:
        status = prog.proc.wait(5)
    except Exception:
        fail("%s still runs 5 s after %s with %s up" % (prog.name, sig.name, what))
    want = -sig if sig == signal.SIGKILL else 128 + sig
    if status != want:
        fail("%s: status %d after %s with %s up, not %d" % (prog.name, status, sig.name, what, want))
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline and (box in boxes(prog) or any(map(running, helpers))):
        time.sleep(0.05)
    if box in boxes(prog):
        fail("%s: %s still on the screen after %s" % (prog.name, what, sig.name))
    if any(map(running, helpers)):
        fail("%s: the process of %s still runs after %s" % (prog.name, what, sig.name))
    recovered = os.path.exists(os.path.join(prog.dir, "RECOVER.VEK"))
    written = "Unsaved pattern written to RECOVER.VEK\n" in own_output(prog.output())
    if recovered != (unsaved and sig != signal.SIGKILL) or written != recovered:
        fail("%s: after %s with %s up RECOVER.VEK %s, output %r"
             % (prog.name, sig.name, what, "written" if recovered else "not written", prog.output()))
    print("%s: %s with %s up ends it with status %d, the box gone%s"
          % (prog.name, sig.name, what, status, ", RECOVER.VEK written" if recovered else ""))


def check(xvfb, program):
    for sig in SIGNALS:
        prog = Program(xvfb, program, env={"YARVO_SCALE": "99"})
        try:
            ends_with_its_box(prog, start_boxes, "the start-up box", sig, False)
        finally:
            prog.stop()
        prog = Program(xvfb, program, files={"YARVO.CFG": "FROBNICATE\n"})
        try:
            ends_with_its_box(prog, start_boxes, "the start-up box at the end", sig, False)
        finally:
            prog.stop()
        prog = Program(xvfb, program)
        try:
            edit(prog, False)
            prog.close_window()
            ends_with_its_box(prog, dialog_ids, "the close question", sig, True)
        finally:
            prog.stop()


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

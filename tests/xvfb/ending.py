#!/usr/bin/env python3
"""Each program in its window ended from outside, after an edit:
- the X server killed under it: "Display connection lost", status 1;
- SIGTERM: status 143 (128 + 15), without a word of its own;
and in both cases the unsaved pattern written to RECOVER.VEK first ("Unsaved pattern written to
RECOVER.VEK"). With the edit undone there is nothing unsaved, and nothing is written.

Usage: ending.py PROGRAM...
"""
import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from desktop import cells_set, xdo
from xvfb_support import Program, Xvfb, fail, pointer_check


def edit(prog, undo):
    """Sets cell (1, 0) in Dot mode, and with undo takes it back again (nothing unsaved then);
    whether the pattern has unsaved changes, as the title says."""
    prog.wait_window()
    prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
    xdo(prog, "key", "--delay", "30", "d", "Right", "Return", "Escape")
    prog.wait_for("the dot set", cells_set(prog, 0, 1, 1))
    prog.wait_title(prog.name + " *")
    if undo:
        xdo(prog, "key", "ctrl+z")
        prog.wait_title(prog.name)
    return not undo


def own_output(out):
    """The program's own lines: a sanitizer build adds its leak summary after them."""
    lines = []
    for line in out.splitlines(keepends=True):
        if line.startswith(("==", "-----", "Suppressions used")):
            break
        lines.append(line)
    return "".join(lines).rstrip("\n") + ("\n" if lines else "")


def ended(prog, how, want_status, first_line, unsaved):
    try:
        status = prog.proc.wait(10)
    except Exception:
        fail("%s still runs 10 s after %s" % (prog.name, how))
    want = first_line + ("Unsaved pattern written to RECOVER.VEK\n" if unsaved else "")
    out = own_output(prog.output())
    if status != want_status or out != want:
        fail("%s after %s: status %d and output %r, not %d and %r"
             % (prog.name, how, status, out, want_status, want))
    path = os.path.join(prog.dir, "RECOVER.VEK")
    if not unsaved:
        if os.path.exists(path):
            fail("%s wrote RECOVER.VEK without unsaved changes" % prog.name)
        print("%s: %s ends it with status %d, nothing to recover" % (prog.name, how, status))
        return
    with open(path, "rb") as f:
        text = f.read()
    if not text.startswith(b"{ RECOVER.VEK  ") or b"\r\n{000}  .*" not in text:
        fail("%s: RECOVER.VEK does not hold the edited pattern: %r" % (prog.name, text[:200]))
    print("%s: %s ends it with status %d after writing RECOVER.VEK" % (prog.name, how, status))


def display_lost(program, undo):
    xvfb = Xvfb()
    prog = Program(xvfb, program)
    try:
        unsaved = edit(prog, undo)
        xvfb.proc.kill()
        xvfb.proc.wait()
        ended(prog, "the X server went away", 1, "Display connection lost\n", unsaved)
    finally:
        prog.stop()
        xvfb.stop()


def terminated(program, undo):
    xvfb = Xvfb()
    prog = Program(xvfb, program)
    try:
        unsaved = edit(prog, undo)
        os.kill(prog.proc.pid, signal.SIGTERM)
        ended(prog, "SIGTERM", 128 + signal.SIGTERM, "", unsaved)
    finally:
        prog.stop()
        xvfb.stop()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        fail("no program given")
    for program in sys.argv[1:]:
        if not os.access(program, os.X_OK):
            fail(program + " is not built")
        display_lost(program, False)
        terminated(program, False)
        display_lost(program, True)
    print("ok", flush=True)

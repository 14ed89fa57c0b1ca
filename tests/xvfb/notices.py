#!/usr/bin/env python3
"""Start-up messages in a message box, and only when nobody would see them otherwise: with a
display and no terminal on standard input, output or error. The message still goes to standard
output and the program ends with its status after the box, or goes on (the ON_CHAR/OFF_CHAR
notice, a recovery file of an earlier run) in its window, which shows first with the box over it
as its dialog. From a terminal, and headless, the program never waits on a box.

Usage: notices.py PROGRAM...
"""
import os
import pty
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, machine_of, run_checks

BAD = "NOBEEP\nFROBNICATE\n"
SAME = "ON_CHAR x\nOFF_CHAR x\n"


def boxes(xvfb, name):
    return xvfb.message_boxes(name)


def answer(xvfb, box):
    """Enter in the box, as the user would press it with the box in front."""
    xvfb.tool("xdotool", "windowfocus", box, "key", "Return")


def wait_box(xvfb, name, proc):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        ids = boxes(xvfb, name)
        if ids:
            return ids[0]
        if proc.poll() is not None:
            fail("%s ended with status %d without a message box" % (name, proc.returncode))
        time.sleep(0.05)
    fail("%s: no message box within 30 s" % name)


def start(xvfb, program, config, stdout, env=None):
    d = tempfile.mkdtemp(prefix="yarvo-notices-")
    with open(os.path.join(d, "YARVO.CFG"), "w") as f:
        f.write(config)
    proc = subprocess.Popen([os.path.abspath(program)], cwd=d, env=xvfb.env(env),
                            stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.DEVNULL)
    return proc, d


def box_then_end(xvfb, program):
    name, _ = machine_of(program)
    proc, _ = start(xvfb, program, BAD, subprocess.PIPE)
    box = wait_box(xvfb, name, proc)
    if proc.poll() is not None:
        fail("%s did not wait on its message box" % name)
    answer(xvfb, box)
    try:
        out, _ = proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("%s still runs after its message box was answered" % name)
    if proc.returncode != 255 or out.decode() != "Unknown keyword : FROBNICATE\n":
        fail("%s: status %d, output %r after the box" % (name, proc.returncode, out))
    print("%s: the unknown keyword in a box, then status 255" % name)


def no_box_from_a_terminal(xvfb, program):
    name, _ = machine_of(program)
    master, slave = pty.openpty()
    try:
        proc, _ = start(xvfb, program, BAD, slave)
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("%s waited on something when started from a terminal" % name)
        if status != 255:
            fail("%s from a terminal: status %d" % (name, status))
        out = os.read(master, 4096).decode()
        if "Unknown keyword : FROBNICATE" not in out:
            fail("%s from a terminal: output %r" % (name, out))
    finally:
        os.close(master)
        os.close(slave)
    script = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    script.write("key f q y\n")
    script.close()
    try:
        proc, _ = start(xvfb, program, BAD, subprocess.PIPE, {"YARVO_SCRIPT": script.name})
        try:
            out, _ = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("%s waited on something when run headless" % name)
        if proc.returncode != 255:
            fail("%s headless: status %d" % (name, proc.returncode))
    finally:
        os.unlink(script.name)
    print("%s: no box from a terminal or headless" % name)


def box_then_window(xvfb, name, prog):
    """The program's window first, the start-up box over it (a dialog of the window); the box
    answered, the program goes on in its window."""
    box = wait_box(xvfb, name, prog.proc)
    window = prog.wait_window(timeout=2)
    if xvfb.transient_for(box) != window:
        fail("%s: the start-up box is no dialog of the window (%s, not %s)"
             % (name, xvfb.transient_for(box), window))
    answer(xvfb, box)
    deadline = time.monotonic() + 10
    while box in boxes(xvfb, name) and time.monotonic() < deadline:
        time.sleep(0.05)
    prog.wait_window()


def notice_then_window(xvfb, program):
    name, _ = machine_of(program)
    prog = Program(xvfb, program, files={"YARVO.CFG": SAME})
    try:
        box_then_window(xvfb, name, prog)
        if "ON_CHAR and OFF_CHAR are the same" not in prog.output():
            fail("%s: the notice is not on standard output: %r" % (name, prog.output()))
        print("%s: the ON_CHAR/OFF_CHAR notice in a box, then the window" % name)
    finally:
        prog.stop()


def recovery_notice_then_window(xvfb, program):
    """A recovery file of an earlier run is named once, in a box and on standard error."""
    name, _ = machine_of(program)
    prog = Program(xvfb, program, files={"RECOVER.VEK": "*\n"})
    try:
        box_then_window(xvfb, name, prog)
        if prog.output().count("A recovery file from an earlier run: RECOVER.VEK\n") != 1:
            fail("%s: the recovery file is not named once: %r" % (name, prog.output()))
        print("%s: the recovery file of an earlier run in a box, then the window" % name)
    finally:
        prog.stop()


def check(xvfb, program):
    box_then_end(xvfb, program)
    no_box_from_a_terminal(xvfb, program)
    notice_then_window(xvfb, program)
    recovery_notice_then_window(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

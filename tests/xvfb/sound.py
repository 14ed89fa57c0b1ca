#!/usr/bin/env python3
"""Beeps in the window when no sound device opens (ALSA asked for a device that is not there):
the program says so once, in one line, and ALSA's own error lines never show. With standard
error on a terminal each beep is the terminal's bell; without one the beeps are silent.

Usage: sound.py PROGRAM...
"""
import os
import pty
import select
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, run_checks
from desktop import xdo

NO_DEVICE = {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "yarvo-test-no-such-device"}


def beep_twice(prog):
    """Ctrl+Z with nothing to undo beeps; twice, a while apart."""
    prog.wait_window()
    prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
    for _ in range(2):
        xdo(prog, "key", "ctrl+z")
        time.sleep(0.5)


def said_once(name, text, how):
    lines = text.splitlines()
    wanted = [line for line in lines if line.startswith(name + ": no sound device (")]
    if len(wanted) != 1 or not wanted[0].endswith(how):
        fail("%s: not one line that no sound device opened, ending %r: %r" % (name, how, text))
    if any("ALSA lib" in line for line in lines):
        fail("%s: ALSA's own lines reached standard error: %r" % (name, text))


def silent_without_a_terminal(xvfb, program):
    prog = Program(xvfb, program, env=NO_DEVICE)
    try:
        beep_twice(prog)
        said_once(prog.name, prog.output(), ": beeps are silent")
        print("%s: no sound device said once, the beeps silent" % prog.name)
    finally:
        prog.stop()


def the_terminal_beeps(xvfb, program):
    """Standard error on a terminal (standard output to a file, so no start-up box waits)."""
    master, slave = pty.openpty()
    prog = Program(xvfb, program, env=NO_DEVICE, stderr=slave)
    os.close(slave)
    try:
        beep_twice(prog)
        said = b""
        while select.select([master], [], [], 0.5)[0]:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            said += chunk
        text = said.replace(b"\a", b"").decode(errors="replace").replace("\r\n", "\n")
        said_once(prog.name, text, ": the terminal beeps instead")
        if said.count(b"\a") != 2:
            fail("%s: %d bells on the terminal for two beeps" % (prog.name, said.count(b"\a")))
        print("%s: no sound device said once, each beep the terminal's bell" % prog.name)
    finally:
        prog.stop()
        os.close(master)


def check(xvfb, program):
    silent_without_a_terminal(xvfb, program)
    the_terminal_beeps(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

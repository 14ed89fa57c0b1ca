#!/usr/bin/env python3
"""Ctrl+S in the window, with no window manager and under one (Debian's openbox): with a name it saves the pattern's own file at once (no question) and the
title's unsaved mark goes; without one it opens the Save field, and a name typed there saves.

Usage: save_key.py PROGRAM...
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, run_checks
from desktop import bar_is_main, xdo
from close import EDITED, GLYPH, edited, rows_of
from full_screen import window_manager


def with_a_name(xvfb, program):
    prog = Program(xvfb, program, files={"glyph.vek": GLYPH}, args=["glyph.vek"])
    try:
        edited(prog)
        prog.wait_title(prog.name + " - glyph.vek *")
        xdo(prog, "key", "ctrl+s")
        prog.wait_title(prog.name + " - glyph.vek")
        prog.wait_for("the main bar after Ctrl+S", bar_is_main(prog))
        if rows_of(os.path.join(prog.dir, "glyph.vek"))[0] != EDITED:
            fail("%s: glyph.vek after Ctrl+S: %r" % (prog.name, rows_of(os.path.join(prog.dir, "glyph.vek"))))
        print("%s: Ctrl+S saves the pattern's own file at once" % prog.name)
    finally:
        prog.stop()


def without_a_name(xvfb, program):
    prog = Program(xvfb, program)
    try:
        edited(prog)
        prog.wait_title(prog.name + " *")
        xdo(prog, "key", "ctrl+s")
        prog.wait_for("the Save field", lambda image: (not bar_is_main(prog)(image)[0], ""))
        xdo(prog, "type", "--delay", "30", "mine")
        xdo(prog, "key", "Return")
        prog.wait_title(prog.name + " - MINE.VEK")
        if rows_of(os.path.join(prog.dir, "MINE.VEK"))[0] != EDITED:
            fail("%s: MINE.VEK after Ctrl+S" % prog.name)
        print("%s: Ctrl+S without a name asks in the Save field" % prog.name)
    finally:
        prog.stop()


def check(xvfb, program):
    with_a_name(xvfb, program)
    without_a_name(xvfb, program)
    with window_manager(xvfb):
        with_a_name(xvfb, program)
        without_a_name(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""Each program in its window, driven through the X server with xdotool: keys, relative mouse
travel and both buttons reach the editor, and closing the window ends the program at once with
status 0, during the banner's pause as in the main menu.

Usage: events.py PROGRAM...
"""
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, popup_check, run_checks

SPEED = 8  # dots of travel per cell at the default mouse speed


def title_block_check(prog, shown):
    """The main bar's title opens with five solid blocks in colour 14 on line 0."""
    def test(image):
        got = prog.dot(image, 36, 5)
        if (got == prog.colour(14)) == shown:
            return True, ""
        return False, "dot (36, 5) is %s" % ("mixed" if got is None else "%06X" % got)
    return test


def closed_during_banner(xvfb, program):
    prog = Program(xvfb, program)
    try:
        prog.wait_window()
        prog.close_window()
        try:
            status = prog.proc.wait(5)
        except Exception:
            fail("%s still runs 5 s after its window was closed during the banner" % prog.name)
        if status != 0:
            fail("%s ended with status %d when its window was closed during the banner"
                 % (prog.name, status))
    finally:
        prog.stop()


def check(xvfb, program):
    closed_during_banner(xvfb, program)
    prog = Program(xvfb, program)
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))

        prog.xvfb.tool("xdotool", "key", "--delay", "30", "Down", "Down", "Down", "Right", "Right")
        prog.wait_for("the pointer moved by the arrow keys", pointer_check(prog, 2, 3))

        moves = [((2 * SPEED, 0), (4, 3)), ((0, 3 * SPEED), (4, 6)),
                 ((-SPEED, -SPEED), (3, 5))]
        for (dx, dy), (cx, cy) in moves:
            prog.xvfb.tool("xdotool", "mousemove_relative", "--", str(dx), str(dy))
            prog.wait_for("the pointer moved by mouse travel (%d, %d)" % (dx, dy),
                          pointer_check(prog, cx, cy))

        prog.xvfb.tool("xdotool", "click", "1")
        prog.wait_for("the main pop-up opened by a left click", popup_check(prog, True))
        prog.xvfb.tool("xdotool", "click", "3")
        prog.wait_for("the main pop-up closed by a right click", popup_check(prog, False))

        # A printable key goes through the text the host types: "f" opens the File menu, whose
        # bar has no solid blocks on line 0; Esc brings the main bar back.
        prog.xvfb.tool("xdotool", "key", "f")
        prog.wait_for("the File menu's bar after the key f", title_block_check(prog, False))
        prog.xvfb.tool("xdotool", "key", "Escape")
        prog.wait_for("the main bar again after Esc", title_block_check(prog, True))

        prog.close_window()
        try:
            status = prog.proc.wait(5)
        except Exception:
            fail("%s still runs 5 s after its window was closed" % prog.name)
        if status != 0:
            fail("%s ended with status %d when its window was closed" % (prog.name, status))
        print("%s: keys, travel, buttons and closing reached the program" % prog.name)
    finally:
        prog.stop()


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""The window's sizes under a window manager (Debian's openbox) on a 2000 x 1500 screen: resized,
moved, maximised and taken back, and in full screen (F11) and back, the picture takes the largest
whole scale the window holds, centred, black around it. After each, the pointer is on the
cursor's cell, and in Dot mode mouse travel and a click set the cell the pointer then stands on:
the mouse still hits the cell under the pointer, whatever the scale and wherever the window is.
The desktop pointer leaving the window, or the window changing under it, moves nothing.

Usage: window_sizes.py PROGRAM...
"""
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, Xvfb, fail, pointer_check
from desktop import CELL, GRID_LEFT, GRID_TOP, WIDE, pointer_location, window_origin, xdo
from full_screen import picture_at, window_manager

SCREEN = (2000, 1500)
SPEED = 8  # mickeys a cell: 16 dots of travel are two cells


def cell_set(prog, cx, cy):
    """Cell (cx, cy) drawn set: the dot below and right of its centre, off the pointer's arms."""
    def test(image):
        if prog.dot(image, GRID_LEFT + 3 + CELL * cx, GRID_TOP + 3 + CELL * cy) == prog.colour(14):
            return True, ""
        return False, "cell (%d, %d) is not set" % (cx, cy)
    return test


def place(prog):
    """The window's place and size on the desktop: x, y, width, height."""
    return window_origin(prog) + prog.geometry()


def settled_place(prog, before, what):
    """The window's place and size once they have changed from before and then stayed for half a
    second."""
    deadline = time.monotonic() + 30
    last, since = place(prog), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = place(prog)
        if now != last:
            last, since = now, time.monotonic()
        elif now != before and time.monotonic() - since >= 0.5:
            return now
    fail("%s: %s: the window stayed at %s" % (prog.name, what, last))


def check(xvfb, program):
    with window_manager(xvfb):
        prog = Program(xvfb, program, files=WIDE)
        try:
            prog.wait_window()
            prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
            xdo(prog, "key", "d")  # Dot mode: a click sets the cell the pointer is on
            steps = [
                ("resized to 1500 x 1000", ("windowsize", prog.window, "1500", "1000"), 2),
                ("resized to 1000 x 700", ("windowsize", prog.window, "1000", "700"), 1),
                ("moved", ("windowmove", prog.window, "300", "200"), 1),
                ("maximised", True, 3),
                ("taken back from maximised", False, 1),
                ("in full screen", ("key", "F11"), 3),
                ("back from full screen", ("key", "F11"), 1),
            ]
            cx = 0
            for i, (what, action, scale) in enumerate(steps):
                before = place(prog)
                if isinstance(action, bool):
                    prog.maximise(action)
                else:
                    xdo(prog, "windowfocus", prog.window)
                    xdo(prog, *action)
                x, y, w, h = settled_place(prog, before, what)
                size = (w, h)
                got = picture_at(prog, size, what, pointer_check(prog, cx, 0))
                if got != scale:
                    fail("%s: %s (%d x %d): scale %d, expected %d" % (
                        prog.name, what, w, h, got, scale))
                # The desktop pointer stays where it is while the window changes under it; where
                # it is no longer over the window, and twice on purpose (the cursor at the left
                # edge, and away from it), it goes out and in again at the window's middle. None
                # of it moves the cursor.
                px, py = pointer_location(prog)
                if i in (0, 2) or not (x <= px < x + w - 2 * SPEED and y <= py < y + h):
                    xdo(prog, "mousemove", "0", "0")
                    xdo(prog, "mousemove", str(x + w // 2), str(y + h // 2))
                    picture_at(prog, size, what + ": the pointer out and in again",
                               pointer_check(prog, cx, 0))
                # Where the window moved, the first position after it starts the travel: a
                # nudge of a dot, down and up by turns, gives one.
                xdo(prog, "mousemove_relative", "--", "0", "1" if i % 2 == 0 else "-1")
                picture_at(prog, size, what + ": a nudge", pointer_check(prog, cx, 0))
                xdo(prog, "mousemove_relative", "--", str(2 * SPEED), "0")
                cx += 2
                picture_at(prog, size, what + ": 16 dots of travel", pointer_check(prog, cx, 0))
                # The cross is drawn by exclusive-or: over a set cell it is no longer white.
                xdo(prog, "click", "1")
                picture_at(prog, size, what + ": a click", cell_set(prog, cx, 0))
                # Off the set cell, far enough for the cross's arms, for the next check of it.
                xdo(prog, "key", "--delay", "30", "Right", "Right", "Right")
                cx += 3
                picture_at(prog, size, what + ": Right", pointer_check(prog, cx, 0))
                print("%s: %s, %d x %d: scale %d, the click on the pointer's cell" % (
                    prog.name, what, w, h, got))
        finally:
            prog.stop()


def run(programs):
    if not programs:
        fail("no program given")
    for program in programs:
        xvfb = Xvfb(*SCREEN)
        try:
            check(xvfb, program)
        finally:
            xvfb.stop()
    print("ok", flush=True)


if __name__ == "__main__":
    run(sys.argv[1:])

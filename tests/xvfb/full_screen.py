#!/usr/bin/env python3
"""Full screen under a window manager (Debian's openbox): F11 gives the program the whole screen,
its picture at the largest whole scale that fits, centred, the pointer on the cell it was on and
following the cursor there; F11 again (and Alt+Enter the same way) takes it back to the window as
it was.

Usage: full_screen.py PROGRAM...
"""
import contextlib
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import IMPORT, Image, Program, SCREEN_WIDTH, fail, pointer_check, run_checks
from desktop import xdo

SCREEN = (1600, 1200)  # the Xvfb's


class Centred:
    """The picture within a full-screen shot, at its offset."""

    def __init__(self, image, left, top):
        self.image, self.left, self.top = image, left, top

    def at(self, x, y):
        return self.image.at(self.left + x, self.top + y)


def shot(prog):
    r = subprocess.run([IMPORT, "-window", prog.window, "-depth", "8", "ppm:-"],
                       env=prog.xvfb.env(), capture_output=True, timeout=20)
    return Image.from_ppm(r.stdout) if r.returncode == 0 else None


def wait_size(prog, size, what):
    deadline = time.monotonic() + 10
    while prog.geometry() != size and time.monotonic() < deadline:
        time.sleep(0.05)
    if prog.geometry() != size:
        fail("%s: %s: the window is %s, not %s" % (prog.name, what, prog.geometry(), size))


def picture_at(prog, size, what, *tests):
    """In a window (or screen) of size, the picture at the largest whole scale it holds, centred,
    black around it, and each of tests holding of it; the scale."""
    height = prog.machine["height"]
    scale = min(size[0] // SCREEN_WIDTH, size[1] // height)
    left, top = (size[0] - SCREEN_WIDTH * scale) // 2, (size[1] - height * scale) // 2
    prog.scale = scale
    deadline = time.monotonic() + 30
    said = "no screenshot"
    while time.monotonic() < deadline:
        image = shot(prog)
        if image is not None and (image.width, image.height) == size:
            corner = image.at(left - 1, top - 1) if left and top else 0
            ok, said = True, ""
            for test in tests:
                ok, said = test(Centred(image, left, top))
                if not ok:
                    break
            if ok and corner == 0:
                return scale
            if corner != 0:
                said = "the border is not black"
        time.sleep(0.05)
    fail("%s: %s: %s" % (prog.name, what, said))


def full_screen_picture(prog, cx, cy, what):
    """The picture at the largest whole scale, centred, the pointer on cell (cx, cy)."""
    picture_at(prog, SCREEN, what, pointer_check(prog, cx, cy))


@contextlib.contextmanager
def window_manager(xvfb):
    """openbox in charge of the X server's windows while the block runs."""
    if not shutil.which("openbox"):
        fail("openbox is not installed: run `sh scripts/deps.sh test` (or `make test`) first")
    wm = subprocess.Popen(["openbox"], env=xvfb.env(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)  # the window manager in charge before the window maps
        yield
    finally:
        wm.terminate()
        wm.wait()


def check(xvfb, program):
    with window_manager(xvfb):
        prog = Program(xvfb, program)
        try:
            prog.wait_window()
            prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
            windowed = prog.geometry()
            for key in ("F11", "alt+Return"):
                xdo(prog, "windowfocus", prog.window)
                xdo(prog, "key", key)
                wait_size(prog, SCREEN, key + " to full screen")
                full_screen_picture(prog, 0, 0, "the picture after " + key)
                xdo(prog, "key", "--delay", "30", "Right", "Right", "Down")
                full_screen_picture(prog, 2, 1, "the pointer after the cursor keys")
                xdo(prog, "key", key)
                wait_size(prog, windowed, key + " back to the window")
                prog.scale = None
                prog.wait_for("the pointer in the window again", pointer_check(prog, 2, 1))
                xdo(prog, "key", "--delay", "30", "Left", "Left", "Up")
                prog.wait_for("the pointer home again", pointer_check(prog, 0, 0))
            print("%s: F11 and Alt+Enter to full screen at %dx and back" % (prog.name, min(
                SCREEN[0] // SCREEN_WIDTH, SCREEN[1] // prog.machine["height"])))
        finally:
            prog.stop()


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""Each program as a desktop program, driven through the X server with xdotool:
- the pointer is not grabbed: it leaves the window, and entering again moves nothing;
- Ctrl+F10 captures the mouse (the title says so) and releases it again, as losing the focus does;
- a 400-dot move at speed 8 reaches column 50; a brisk stroke in Dot mode sets every cell;
- Alt+F opens no menu (and on yarvovga Alt+Down moves nothing); the keypad's arrows move;
- the window has Yarvo's icon and keeps the machine's screen size at least;
- the title follows Load and Save, and an edit marks it; a close with unsaved changes asks, Esc
  and Enter keep the program and the pattern;
- a window destroyed under the program ends it quietly with status 1;
- Ms-dos without a terminal runs the shell in $TERMINAL and waits for it, and when no terminal
  window can be started says "Can not run the shell." on its own screen.

Usage: desktop.py PROGRAM...
"""
import os
import stat
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, run_checks

SPEED = 8
WIDE = {"YARVO.CFG": "XSIZE 12\n"}  # 121 cells across
GRID_LEFT, GRID_TOP, CELL = 150, 30, 4
CAPTURED = " (mouse captured: Ctrl+F10 releases)"
GLYPH = "{ GLYPH.VEK  1 X 1 }\n" + "*" + "." * 10 + "\n"


def xdo(prog, *args):
    r = prog.xvfb.tool("xdotool", *args)
    if r.returncode != 0:
        fail("%s: xdotool %s: %s" % (prog.name, " ".join(args), r.stderr.strip()))
    return r.stdout


def pointer_location(prog):
    out = xdo(prog, "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def window_origin(prog):
    out = xdo(prog, "getwindowgeometry", "--shell", prog.window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def cells_set(prog, row, first, last):
    """Cells first..last of the row drawn set (colour 14): the dot below and right of each
    cell's centre, off the pointer's arms."""
    on = prog.colour(14)

    def test(image):
        for cx in range(first, last + 1):
            x, y = GRID_LEFT + 3 + CELL * cx, GRID_TOP + 3 + CELL * row
            if prog.dot(image, x, y) != on:
                return False, "cell (%d, %d) is not set" % (cx, row)
        return True, ""
    return test


def bar_is_main(prog):
    def test(image):
        if prog.dot(image, 36, 5) == prog.colour(14):
            return True, ""
        return False, "the main bar's title is not on line 0"
    return test


def settle(prog, what, test):
    """test holds now and still holds a little later (nothing more was coming)."""
    prog.wait_for(what, test)
    time.sleep(0.3)
    prog.wait_for(what, test, timeout=1)


def pointer_and_mouse(xvfb, program):
    prog = Program(xvfb, program, files=WIDE)
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))

        # Out of the window, and in again at its left edge: no grab, no jump.
        xdo(prog, "mousemove", "20", "20")
        if pointer_location(prog) != (20, 20):
            fail("%s: the pointer did not leave the window (at %s)" % (
                prog.name, pointer_location(prog)))
        wx, wy = window_origin(prog)
        xdo(prog, "mousemove", str(wx + 10), str(wy + 100))
        settle(prog, "no jump on entering the window again", pointer_check(prog, 0, 0))

        # One long move arrives whole: 400 dots at speed 8 are 50 cells.
        xdo(prog, "mousemove_relative", "--", "400", "0")
        settle(prog, "the cursor 50 cells on after a 400-dot move", pointer_check(prog, 50, 0))

        # A brisk stroke in Dot mode: twenty 16-dot moves 8 ms apart set each of the 40 cells.
        xdo(prog, "key", "d")
        stroke = ["mousedown", "1"]
        for _ in range(20):
            stroke += ["mousemove_relative", "--", str(2 * SPEED), "0", "sleep", "0.008"]
        stroke += ["mouseup", "1"]
        xdo(prog, *stroke)
        prog.wait_for("every cell of the stroke set", cells_set(prog, 0, 50, 90))
        xdo(prog, "key", "Escape")
        prog.wait_for("the main bar after Dot mode", bar_is_main(prog))

        # Ctrl+F10 captures and releases; it never reaches the program. The stroke left the
        # pattern unsaved, which the title shows too.
        xdo(prog, "key", "ctrl+F10")
        prog.wait_title(prog.name + " *" + CAPTURED)
        xdo(prog, "mousemove", "20", "20")
        time.sleep(0.2)
        if pointer_location(prog) == (20, 20):
            fail("%s: the pointer left the window while captured" % prog.name)
        xdo(prog, "key", "ctrl+F10")
        prog.wait_title(prog.name + " *")
        xdo(prog, "mousemove", "20", "20")
        if pointer_location(prog) != (20, 20):
            fail("%s: the pointer cannot leave the window after the release" % prog.name)
        # Losing the focus releases it too.
        xdo(prog, "windowfocus", prog.window, "key", "ctrl+F10")
        prog.wait_title(prog.name + " *" + CAPTURED)
        xdo(prog, "windowfocus", xvfb.root_window())
        prog.wait_title(prog.name + " *")
        print("%s: no grab, no jump, capture, long move and brisk stroke" % prog.name)
    finally:
        prog.stop()


def keys_and_size(xvfb, program):
    prog = Program(xvfb, program)
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        if xvfb.icon_size(prog.window) != (62, 62):
            fail("%s: window icon %s, expected Yarvo's 31 x 31 pattern at 2 x 2 pixels a dot"
                 % (prog.name, xvfb.icon_size(prog.window)))
        xdo(prog, "mousemove", "5", "5")  # the desktop's pointer out of the way
        # Alt+F is no hot key; on the PC Alt+Down is no cursor key either.
        keys = ["alt+f"] + (["alt+Down"] if prog.name == "yarvovga" else [])
        xdo(prog, "key", "--delay", "30", *keys, "KP_Down", "KP_Right", "KP_Right")
        settle(prog, "the keypad's arrows moved the cursor", pointer_check(prog, 2, 1))
        prog.wait_for("still the main bar after Alt+F", bar_is_main(prog), timeout=1)

        width, height = 640, prog.machine["height"]
        xdo(prog, "windowsize", prog.window, "100", "100")
        deadline = time.monotonic() + 5
        while prog.geometry() < (width, height) and time.monotonic() < deadline:
            time.sleep(0.05)
        w, h = prog.geometry()
        if w < width or h < height:
            fail("%s: the window was made %dx%d, smaller than %dx%d" % (prog.name, w, h, width,
                                                                        height))
        prog.scale = None
        prog.wait_for("the screen whole in the smallest window", pointer_check(prog, 2, 1))

        # Destroyed under the program (not closed): it ends quietly, status 1.
        xdo(prog, "windowclose", prog.window)
        try:
            status = prog.proc.wait(5)
        except Exception:
            fail("%s still runs 5 s after its window was destroyed" % prog.name)
        out = prog.output()
        if status != 1 or out.strip():
            fail("%s: status %d and output %r after its window was destroyed" % (
                prog.name, status, out))
        print("%s: icon, Alt keys, keypad, minimum size, destroyed window" % prog.name)
    finally:
        prog.stop()


def title_and_close(xvfb, program):
    prog = Program(xvfb, program, files={"GLYPH.VEK": GLYPH})
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        xdo(prog, "mousemove", "5", "5")
        prog.wait_title(prog.name)
        xdo(prog, "key", "--delay", "30", "f", "l", *["BackSpace"] * 5)
        xdo(prog, "type", "--delay", "30", "glyph")
        xdo(prog, "key", "Return")
        prog.wait_title(prog.name + " - GLYPH.VEK")
        xdo(prog, "key", "--delay", "30", "s", *["BackSpace"] * 9)
        xdo(prog, "type", "--delay", "30", "new")
        xdo(prog, "key", "Return")
        prog.wait_title(prog.name + " - NEW.VEK")
        xdo(prog, "key", "Escape")
        prog.wait_for("the main bar after the File menu", bar_is_main(prog))

        # An edit marks the title; a close then asks, and Esc or Enter keep everything.
        xdo(prog, "key", "--delay", "30", "d", "Right", "Return", "Escape")
        prog.wait_for("the dot set", cells_set(prog, 0, 1, 1))
        unsaved = prog.name + " - NEW.VEK *"
        prog.wait_title(unsaved)
        for key in ("Escape", "Return"):
            prog.close_window()
            dialog = wait_dialog(prog)
            xdo(prog, "windowfocus", dialog, "key", key)
            gone = time.monotonic() + 5
            while dialog_ids(prog) and time.monotonic() < gone:
                time.sleep(0.05)
            if dialog_ids(prog):
                fail("%s: the close question stayed after %s" % (prog.name, key))
            if prog.proc.poll() is not None:
                fail("%s ended after %s in the close question" % (prog.name, key))
            prog.wait_for("the pattern kept after %s" % key, cells_set(prog, 0, 1, 1))
            prog.wait_title(unsaved)
        # Without a window manager nobody gives the focus back to the window.
        xdo(prog, "windowfocus", prog.window)

        # Save takes the mark away (y answers the overwrite question).
        xdo(prog, "key", "--delay", "30", "f", "s", "Return", "y", "Escape")
        prog.wait_title(prog.name + " - NEW.VEK")
        prog.wait_for("the main bar after the File menu", bar_is_main(prog))

        # Another edit, and "Quit without saving", the middle one of the three buttons, ends the
        # program with 0.
        xdo(prog, "key", "--delay", "30", "d", "Right", "Return", "Escape")
        prog.wait_title(unsaved)
        prog.close_window()
        dialog = wait_dialog(prog)
        out = xdo(prog, "getwindowgeometry", "--shell", dialog)
        box = dict(line.split("=", 1) for line in out.split() if "=" in line)
        xdo(prog, "mousemove", str(int(box["X"]) + int(box["WIDTH"]) // 2),
            str(int(box["Y"]) + int(box["HEIGHT"]) - 25), "click", "1")
        try:
            status = prog.proc.wait(5)
        except Exception:
            fail("%s still runs 5 s after \"Quit without saving\"" % prog.name)
        if status != 0:
            fail("%s ended with status %d after \"Quit without saving\"" % (prog.name, status))
        print("%s: the title follows Load, edits and Save; the close question" % prog.name)
    finally:
        prog.stop()


def dialog_ids(prog):
    return prog.xvfb.windows_named("%s: unsaved changes" % prog.name)


def wait_dialog(prog):
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        ids = dialog_ids(prog)
        if ids:
            return ids[0]
        time.sleep(0.05)
    fail("%s: no close question within 5 s" % prog.name)


def line_one_text(prog, length):
    """Line 1 holds a message of length characters, then 20 dots later "Hit any key.": white
    dots in both, none between them."""
    white = prog.colour(15)
    spans = [(0, 8 * length, True), (8 * length, 8 * length + 20, False),
             (8 * length + 20, 8 * length + 20 + 8 * 12, True)]

    def test(image):
        for x1, x2, inked in spans:
            seen = any(prog.dot(image, x, y) == white for x in range(x1, x2)
                       for y in range(10, 20))
            if seen != inked:
                return False, "line 1 from x %d to %d %s" % (x1, x2, "blank" if inked else "inked")
        return True, ""
    return test


def fake_terminal(d, script):
    """A stand-in for a terminal window in directory d: a shell script that runs script's lines
    (and not the shell it is asked to run); its path."""
    terminal = os.path.join(d, "terminal")
    with open(terminal, "w") as f:
        f.write("#!/bin/sh\n" + script)
    os.chmod(terminal, stat.S_IRWXU)
    return terminal


def shell_window(xvfb, program):
    d = tempfile.mkdtemp(prefix="yarvo-terminal-")
    marker = os.path.join(d, "ran")
    terminal = fake_terminal(d, "sleep 0.5\necho \"$@\" > %s\n" % marker)
    prog = Program(xvfb, program, env={"TERMINAL": terminal, "SHELL": "/bin/true"})
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        xdo(prog, "key", "--delay", "30", "f", "m")
        prog.wait_for("the File menu after the shell", lambda image: (
            os.path.exists(marker) and not bar_is_main(prog)(image)[0], "no shell yet"))
        with open(marker) as f:
            if f.read() != "-e /bin/true\n":
                fail("%s: the terminal was not asked to run the shell" % prog.name)
    finally:
        prog.stop()
    empty = os.path.join(d, "empty")
    os.mkdir(empty)
    prog = Program(xvfb, program, env={"PATH": empty, "SHELL": "/bin/true"})
    try:
        prog.wait_window()
        prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
        xdo(prog, "key", "--delay", "30", "f", "m")
        prog.wait_for("\"Can not run the shell.\" on line 1", line_one_text(prog, 22))
        xdo(prog, "key", "--delay", "30", "space", "Escape")
        prog.wait_for("the main bar after the File menu", bar_is_main(prog))
    finally:
        prog.stop()
    print("%s: Ms-dos in a terminal window, or its message" % prog.name)


def check(xvfb, program):
    shell_window(xvfb, program)
    pointer_and_mouse(xvfb, program)
    keys_and_size(xvfb, program)
    title_and_close(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

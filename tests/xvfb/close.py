#!/usr/bin/env python3
"""The answers of the close question, asked when the window is closed with unsaved changes:
- Save writes the pattern to the file it came from, with no question, and the program ends 0;
- Save for a pattern without a name opens the program's own Save field first: Esc there returns
  to the editor, and a name with Enter saves and ends;
- a Save that fails keeps the program running, with its message on the screen;
- "Quit without saving" ends 0 and leaves the file as it was (Cancel: desktop.py).

Usage: close.py PROGRAM...
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, pointer_check, run_checks
from desktop import bar_is_main, cells_set, line_one_text, wait_dialog, xdo

SAVE, QUIT, CANCEL = range(3)
# A pattern of 2 x 2 units, the size the editor starts with, its bottom right dot set.
GLYPH = "{ GLYPH.VEK  2 X 2 }\r\n" + ("." * 21 + "\r\n") * 20 + "." * 20 + "*\r\n"
EDITED = "." + "*" + "." * 19  # the top row once the program has set its second dot


def answer(prog, button):
    """Clicks one of the close question's three buttons, as wide as each other, side by side."""
    dialog = wait_dialog(prog)
    out = xdo(prog, "getwindowgeometry", "--shell", dialog)
    box = dict(line.split("=", 1) for line in out.split() if "=" in line)
    x = int(box["X"]) + int(box["WIDTH"]) * (2 * button + 1) // 6
    xdo(prog, "mousemove", str(x), str(int(box["Y"]) + int(box["HEIGHT"]) - 25), "click", "1")


def save_on_close(prog):
    """A close, Save in its question, and the window's focus back (no window manager gives it)
    for what the editor shows then."""
    prog.close_window()
    answer(prog, SAVE)
    xdo(prog, "windowfocus", prog.window)


def edited(prog):
    """The program with the second dot of the top row set: the pattern has unsaved changes."""
    prog.wait_window()
    prog.wait_for("the pointer on cell (0, 0) after the banner", pointer_check(prog, 0, 0))
    xdo(prog, "mousemove", "5", "5")
    xdo(prog, "key", "--delay", "30", "d", "Right", "Return", "Escape")
    prog.wait_for("the dot set", cells_set(prog, 0, 1, 1))
    prog.wait_for("the main bar", bar_is_main(prog))


def ended(prog, what):
    try:
        status = prog.proc.wait(5)
    except Exception:
        fail("%s still runs 5 s after %s" % (prog.name, what))
    if status != 0:
        fail("%s ended with status %d after %s" % (prog.name, status, what))


def rows_of(path):
    with open(path, "rb") as f:
        lines = f.read().decode().split("\r\n")
    return [line.split()[-1] for line in lines if line.startswith("{0")]


def save_with_a_name(xvfb, program):
    prog = Program(xvfb, program, files={"glyph.vek": GLYPH}, args=["glyph.vek"])
    try:
        edited(prog)
        prog.wait_title(prog.name + " - glyph.vek *")
        prog.close_window()
        answer(prog, SAVE)
        ended(prog, "Save in the close question")
        path = os.path.join(prog.dir, "glyph.vek")
        if rows_of(path)[0] != EDITED or rows_of(path)[20] != "." * 20 + "*":
            fail("%s: glyph.vek after Save: %r" % (prog.name, rows_of(path)))
        if sorted(os.listdir(prog.dir)) != [".stdout", "glyph.vek"]:
            fail("%s: files after Save: %s" % (prog.name, os.listdir(prog.dir)))
        print("%s: Save writes the pattern's own file and ends" % prog.name)
    finally:
        prog.stop()


def save_through_the_field(xvfb, program):
    prog = Program(xvfb, program)
    try:
        edited(prog)
        save_on_close(prog)
        prog.wait_for("the Save field", lambda image: (not bar_is_main(prog)(image)[0], ""))
        # Esc in the field: back in the editor, the bar and the pattern as they were.
        xdo(prog, "key", "Escape")
        prog.wait_for("the main bar again after Esc in the field", bar_is_main(prog))
        if prog.proc.poll() is not None:
            fail("%s ended after Esc in the close question's Save field" % prog.name)
        prog.wait_title(prog.name + " *")
        save_on_close(prog)
        prog.wait_for("the Save field", lambda image: (not bar_is_main(prog)(image)[0], ""))
        xdo(prog, "type", "--delay", "30", "mine")
        xdo(prog, "key", "Return")
        ended(prog, "a name in the close question's Save field")
        if rows_of(os.path.join(prog.dir, "MINE.VEK"))[0] != EDITED:
            fail("%s: MINE.VEK after Save" % prog.name)
        print("%s: Save without a name asks in the Save field; Esc there goes back" % prog.name)
    finally:
        prog.stop()


def failed_save_and_quit(xvfb, program):
    prog = Program(xvfb, program, args=["gone/new.vek"])
    try:
        # The file is not there: a message at the start, and the name stays the pattern's.
        prog.wait_window()
        prog.wait_for("the message at the start",
                      line_one_text(prog, len('Can not open File "GONE/NEW.VEK".')))
        xdo(prog, "key", "space")
        edited(prog)
        prog.wait_title(prog.name + " - GONE/NEW.VEK *")
        save_on_close(prog)
        prog.wait_for("the message of the failed Save",
                      line_one_text(prog, len('File "GONE/NEW.VEK" open error.')))
        xdo(prog, "key", "space")
        prog.wait_for("the main bar after the message", bar_is_main(prog))
        if prog.proc.poll() is not None:
            fail("%s ended after a Save that failed" % prog.name)
        prog.wait_title(prog.name + " - GONE/NEW.VEK *")
        prog.close_window()
        answer(prog, QUIT)
        ended(prog, "\"Quit without saving\"")
        if sorted(os.listdir(prog.dir)) != [".stdout"]:
            fail("%s: files after Quit without saving: %s" % (prog.name, os.listdir(prog.dir)))
        print("%s: a failed Save keeps the program; Quit without saving ends it" % prog.name)
    finally:
        prog.stop()


def check(xvfb, program):
    save_with_a_name(xvfb, program)
    save_through_the_field(xvfb, program)
    failed_save_and_quit(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

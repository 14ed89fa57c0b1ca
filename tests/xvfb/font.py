#!/usr/bin/env python3
"""Each program in a glyph directory, in its window, driven through the X server with xdotool:
- started on the directory (PROGRAM FONT/), it opens the font's first glyph, the font's cell shows
  on the grid in a colour of its own, and the title names the glyph with its characters; a
  pattern outside a font shows the plain grid;
- PgDn, PgUp, Home and End go through the font's order; with unsaved changes they ask, and Esc
  stays, No goes on (Ctrl+Z brings the change back), Yes saves and goes on;
- Save of a pattern with a dot outside the cell says so;
- started on Debian's Lat15-Fixed16.psf.gz, it takes the font apart beside it and opens its first
  glyph, and says where the glyphs are and how to put them back (on standard error, and in the
  start-up box, as it was started from no terminal); there Tab's font map finds a glyph by its
  character, by its code point and by a character typed through the window's text input.

Usage: font.py PROGRAM...
"""
import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, run_checks
from desktop import bar_is_main

GRID_LEFT, GRID_TOP, CELL = 150, 30, 4
DEBIAN_FONT = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz"
OUTSIDE = "Dots outside the 8 x 16 cell."


def glyph(column):
    rows = ["." * 11 for _ in range(21)]
    rows[0] = "." * column + "*" + "." * (10 - column)
    return "{ GLYPH.VEK  1 X 2 }\n" + "\n".join(rows) + "\n"


# Four glyphs, each with one dot in row 0 at its column; the facts list three out of name order.
FONT = {
    "FONT/FONT.TXT": "format bdf\ncell 8 16\nbaseline 12\nglyph 0042 U+0042\n"
                     "glyph 0041 U+0041 U+0391\nglyph 0043 U+0043\n",
    "FONT/0041.VEK": glyph(0), "FONT/0042.VEK": glyph(1), "FONT/0043.VEK": glyph(2),
    "FONT/0044.VEK": glyph(3),
    "PLAIN.VEK": glyph(0),
}


def xdo(prog, *args):
    r = prog.xvfb.tool("xdotool", *args)
    if r.returncode != 0:
        fail("%s: xdotool %s: %s" % (prog.name, " ".join(args), r.stderr.strip()))


def keys(prog, *names):
    xdo(prog, "key", "--delay", "40", *names)


def cell_lines(prog, shown, baseline=True):
    """The cell's right and bottom edges (grid lines 8 and 16) and its baseline (grid line 12) in
    colour 13, or, outside a font, the grid's own colours there."""
    magenta = prog.colour(13)
    dots = [(GRID_LEFT + CELL * 8, GRID_TOP + CELL * 3 + 2),
            (GRID_LEFT + CELL * 3 + 2, GRID_TOP + CELL * 16)]
    if baseline:
        dots.append((GRID_LEFT + CELL * 3 + 2, GRID_TOP + CELL * 12))

    def test(image):
        for x, y in dots:
            if (prog.dot(image, x, y) == magenta) != shown:
                return False, "dot (%d, %d) is %s the cell's colour" % (x, y, "not" if shown else "")
        return True, ""
    return test


def preview_dot(prog, column):
    """The preview's row 0 holds one set dot, at column."""
    on = prog.colour(14)

    def test(image):
        set_at = [x for x in range(8) if prog.dot(image, 10 + x, 30) == on]
        if set_at == [column]:
            return True, ""
        return False, "the preview's row 0 is set at %s, expected %d" % (set_at, column)
    return test


def text_on_line(prog, line, length):
    """Line 0 or 1 holds white text over its first length characters and nothing right of them
    (before x 511)."""
    white = prog.colour(15)

    def test(image):
        y0 = 10 * line
        inked = any(prog.dot(image, x, y) == white for x in range(0, 8 * length)
                    for y in range(y0, y0 + 10))
        after = any(prog.dot(image, x, y) == white for x in range(8 * length + 1, 511)
                    for y in range(y0, y0 + 10))
        if inked and not after:
            return True, ""
        return False, "line %d is not %d characters of text" % (line, length)
    return test


def message_shown(prog, length):
    """Line 1 holds a message of length characters, then "Hit any key." 20 dots after it."""
    return text_on_line(prog, 1, length + 2 + 12 + 1)


def wait_title_glyph(prog, file, glyph_text, unsaved=False, timeout=30):
    """Until the title names the file (in whatever spelling of its directory) and the glyph."""
    want = re.compile(r"^%s - \S*%s %s%s$" % (re.escape(prog.name), re.escape(file),
                                               re.escape(glyph_text), " \\*" if unsaved else ""))
    deadline = time.monotonic() + timeout
    got = prog.title()
    while not want.match(got):
        if time.monotonic() > deadline:
            fail("%s: title %r, expected the glyph %s %s%s" % (
                prog.name, got, file, glyph_text, " *" if unsaved else ""))
        time.sleep(0.03)
        got = prog.title()


def wait_title_has(prog, text, timeout=30):
    """Until the title holds text."""
    deadline = time.monotonic() + timeout
    while text not in prog.title():
        if time.monotonic() > deadline:
            fail("%s: title %r, expected it to hold %r" % (prog.name, prog.title(), text))
        time.sleep(0.03)


def in_a_font(xvfb, program):
    prog = Program(xvfb, program, files=FONT, args=["FONT/"])
    try:
        prog.wait_window()
        prog.wait_for("the first glyph of the font", preview_dot(prog, 1))
        xdo(prog, "mousemove", "5", "5")
        prog.wait_for("the font's cell on the grid", cell_lines(prog, True))
        wait_title_glyph(prog, "0042.VEK", "U+0042 B")

        # Through the font's order, and back.
        keys(prog, "Next")
        wait_title_glyph(prog, "0041.VEK", "U+0041 A U+0391 \u0391")
        prog.wait_for("glyph 0041", preview_dot(prog, 0))
        keys(prog, "End")
        wait_title_glyph(prog, "0044.VEK", "U+0044 D")
        keys(prog, "Prior")
        wait_title_glyph(prog, "0043.VEK", "U+0043 C")
        keys(prog, "Home")
        wait_title_glyph(prog, "0042.VEK", "U+0042 B")

        # An unsaved change: Esc stays, No goes on, Ctrl+Z comes back, Yes saves and goes on.
        keys(prog, "d", "Right", "Right", "Right", "Return", "Escape")
        wait_title_glyph(prog, "0042.VEK", "U+0042 B", unsaved=True)
        question = len('"0042.VEK" changed : Save OK?')
        keys(prog, "Next")
        prog.wait_for("the question", text_on_line(prog, 0, question))
        keys(prog, "Escape")
        prog.wait_for("the main bar again", bar_is_main(prog))
        wait_title_glyph(prog, "0042.VEK", "U+0042 B", unsaved=True)
        keys(prog, "Next")
        prog.wait_for("the question again", text_on_line(prog, 0, question))
        keys(prog, "n")
        wait_title_glyph(prog, "0041.VEK", "U+0041 A U+0391 \u0391")
        keys(prog, "ctrl+z")
        wait_title_glyph(prog, "0042.VEK", "U+0042 B", unsaved=True)
        keys(prog, "Next")
        prog.wait_for("the question a third time", text_on_line(prog, 0, question))
        keys(prog, "y")
        wait_title_glyph(prog, "0041.VEK", "U+0041 A U+0391 \u0391")
        with open(os.path.join(prog.dir, "FONT", "0042.VEK")) as f:
            if ".*.*......." not in f.read():
                fail("%s: Yes did not save 0042.VEK with its new dot" % prog.name)

        # A dot outside the cell (the cursor stayed on column 3 through the glyphs): Save writes
        # and says so.
        keys(prog, "d", *["Right"] * 6, "Return", "Escape", "f", "s", "Return", "y")
        prog.wait_for("the message about the cell", message_shown(prog, len(OUTSIDE)))
        keys(prog, "space", "Escape")
        with open(os.path.join(prog.dir, "FONT", "0041.VEK")) as f:
            if "*........*." not in f.read():
                fail("%s: the pattern with a dot outside the cell was not written" % prog.name)

        # Outside a font the grid is the plain one; Load starts in the font's directory, FONT/*.VEK.
        keys(prog, "f", "l", *["BackSpace"] * 10)
        xdo(prog, "type", "--delay", "40", "plain")
        keys(prog, "Return")
        prog.wait_title(prog.name + " - PLAIN.VEK")
        prog.wait_for("the plain grid", cell_lines(prog, False))
        print("%s: the cell, the paging keys, the question, the title and the message" % prog.name)
    finally:
        prog.stop()


def on_a_font_file(xvfb, program):
    if not os.path.exists(DEBIAN_FONT):
        fail(DEBIAN_FONT + " is not installed: run `sh scripts/deps.sh test` first")
    start_dir = tempfile.mkdtemp(prefix="yarvo-xvfb-")
    shutil.copy(DEBIAN_FONT, start_dir)
    prog = Program(xvfb, program, args=["Lat15-Fixed16.psf.gz"], cwd=start_dir)
    try:
        # Started from the desktop (no terminal), the notice shows in the start-up box over the
        # window.
        deadline = time.monotonic() + 10
        while not xvfb.message_boxes(prog.name):
            if time.monotonic() > deadline or prog.proc.poll() is not None:
                fail("%s: no start-up box saying where the glyphs are" % prog.name)
            time.sleep(0.05)
        xvfb.tool("xdotool", "windowfocus", xvfb.message_boxes(prog.name)[0], "key", "Return")
        prog.wait_window()
        prog.wait_for("the font's cell on the grid (a PSF font: no baseline)",
                      cell_lines(prog, True, baseline=False))
        wait_title_glyph(prog, "00A9.VEK", "U+00A9 \u00a9")
        out = prog.output()
        for said in ("the glyphs of Lat15-Fixed16.psf.gz are in Lat15-Fixed16/",
                     "yarvo-convert Lat15-Fixed16/ Lat15-Fixed16.psf"):
            if said not in out:
                fail("%s: %r not said on standard error: %r" % (prog.name, said, out))
        if not os.path.exists(os.path.join(prog.dir, "Lat15-Fixed16", "FONT.TXT")):
            fail("%s: no Lat15-Fixed16/ beside the font" % prog.name)
        print("%s: started on Lat15-Fixed16.psf.gz" % prog.name)

        # The font map: a glyph found by its character, by its code point, and by a character
        # beyond the machine's keys through the window's text input; Enter opens it. The keys go
        # to the editor's window, which the start-up box had.
        xdo(prog, "windowfocus", prog.window)
        for typed, file in ((["A"], "0041.VEK U+0041 A"), (["U", "plus", "0", "0", "e", "9", "Return"], "00E9.VEK U+00E9 \u00e9"),
                            ("\u00fc", "00FC.VEK U+00FC \u00fc")):
            keys(prog, "Tab")
            prog.wait_for("the font map", text_on_line(prog, 0, len("Font map")))
            if isinstance(typed, list):
                keys(prog, *typed)
            else:
                xdo(prog, "type", "--delay", "40", typed)
            keys(prog, "Return")
            wait_title_has(prog, "/" + file)
        print("%s: the font map finds A, U+00E9 and \u00fc and opens them" % prog.name)
    finally:
        prog.stop()


def check(xvfb, program):
    in_a_font(xvfb, program)
    on_a_font_file(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""Each program on a whole font in its window, driven through the X server with xdotool:
- on Debian's Lat15-Fixed16 taken apart: Tab opens the font map, the keys move its highlight,
  A and U+00E9 find their glyphs, each screen as the headless run records it; Enter opens a
  glyph at once, and with unsaved changes asks first (Esc stays in the map, a left click asks
  again, No goes on); Esc and a right click go back to the glyph that was open;
- the sample line below the grid shows a dot as it is set; ] moves the width line in its own
  colour and Save writes the width into FONT.TXT; Load starts in the font's directory;
- on Unifont's .hex taken apart: the map pages as the headless run records it, and the mouse
  wheel scrolls it three rows a notch.

Usage: font_map.py PROGRAM...
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, machine_of, run_checks
from desktop import bar_is_main
from font import keys, text_on_line, wait_title_has, xdo

LAT15 = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz"
UNIFONT = "/usr/share/unifont/unifont.hex"
# A page of 57,000 glyphs' files read by a program built with the sanitizers, on a busy machine.
UNIFONT_WAIT = 180
REFS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "refs")
GRID_LEFT, GRID_TOP, CELL = 150, 30, 4
# The width line's colour: light cyan on the VGA, cyan (colour 11's low three bits) on the PC-9801.
ADVANCE = {"yarvo98": 0x00FFFF, "yarvovga": 0x55FFFF}
MAP_COLUMNS = 37  # glyphs of 16 dots and their gap across 640 dots


def png_rgb(path):
    """The RGB bytes of an 8-bit PNG without interlace (as the headless snapshots are written),
    with its width and height."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, palette = 8, b"", None
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks += body
    if depth != 8 or colour not in (2, 3):
        fail("%s: a PNG of depth %d and colour type %d" % (path, depth, colour))
    step = 3 if colour == 2 else 1
    raw, stride = zlib.decompress(chunks), width * step
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if colour == 2 else b"".join(palette[3 * v:3 * v + 3] for v in line))
        prev = line
    return width, height, rows


def reference(prog, name):
    """A test for wait_for: the window shows the headless run's reference screen name."""
    width, height, rows = png_rgb(os.path.join(REFS, "pc98" if prog.name == "yarvo98" else "vga", name + ".png"))
    scaled = {}

    def test(image):
        s = prog.scale
        if s not in scaled:
            scaled[s] = b"".join(b"".join(row[3 * x:3 * x + 3] * s for x in range(width)) * s for row in rows)
        if image.width != width * s or image.height < height * s:
            return False, "the window is %d x %d" % (image.width, image.height)
        if image.pixels[:width * height * s * s * 3] == scaled[s]:
            return True, ""
        for y in range(height):
            for x in range(width):
                want = int.from_bytes(rows[y][3 * x:3 * x + 3], "big")
                got = prog.dot(image, x, y)
                if got != want:
                    return False, "dot (%d, %d) of %s is %s, expected %06X" % (
                        x, y, name, "mixed" if got is None else "%06X" % got, want)
        return False, "the screen differs from %s" % name
    return test


def taken_apart(program, font, where):
    convert = os.path.join(os.path.dirname(os.path.abspath(program)), "yarvo-convert")
    r = subprocess.run([convert, font, where], capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        fail("yarvo-convert %s %s: %s" % (font, where, r.stderr.strip()))


def start_on(xvfb, program, font, name):
    if not os.path.exists(font):
        fail(font + " is not installed: run `sh scripts/deps.sh test` first")
    start_dir = tempfile.mkdtemp(prefix="yarvo-xvfb-")
    taken_apart(program, font, os.path.join(start_dir, name + "/"))
    # The sample line's text is the test's own, not the user's.
    prog = Program(xvfb, program, args=[name + "/"], cwd=start_dir,
                   env={"XDG_CONFIG_HOME": os.path.join(start_dir, "config")})
    prog.wait_window()
    return prog


def wait_saved(prog, timeout=30):
    """Until the title no longer marks unsaved changes."""
    deadline = time.monotonic() + timeout
    while prog.title().endswith(" *"):
        if time.monotonic() > deadline:
            fail("%s: the title still marks unsaved changes: %r" % (prog.name, prog.title()))
        time.sleep(0.03)


def pointer_into(prog):
    """The desktop pointer out of the window and into it again, where it stays: entering moves
    nothing. Out to the screen's top left corner, so that the travel of leaving (to where the
    pointer leaves) takes the cell cursor to the grid's top left cell at most."""
    xdo(prog, "mousemove", "0", "0")
    time.sleep(0.2)
    xdo(prog, "mousemove", "--window", prog.window, "300", "300")
    time.sleep(0.2)


def steady_dots(prog, x1, y1, x2, y2):
    """The dots of a part of the screen once two screenshots a while apart agree on them."""
    last = None
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        image = prog.screenshot()
        if image is not None:
            now = dots_of(prog, image, x1, y1, x2, y2)
            if now == last:
                return now
            last = now
        time.sleep(0.3)
    fail("%s: the screen did not settle" % prog.name)


def map_shown(prog):
    return text_on_line(prog, 0, len("Font map"))


def dots_of(prog, image, x1, y1, x2, y2):
    return [[prog.dot(image, x, y) for x in range(x1, x2)] for y in range(y1, y2)]


def on_lat15(xvfb, program):
    prog = start_on(xvfb, program, LAT15, "lat")
    try:
        wait_title_has(prog, "lat/00A9.VEK U+00A9 \u00a9")
        pointer_into(prog)
        # The map, its keys and finding, each screen as the headless run has it.
        for typed, ref in ((["Tab"], "font_map_open"), (["Right", "Right", "Down", "shift+Right"], "font_map_moved"),
                           (["A"], "font_map_a"), (["U", "plus", "0", "0", "e", "9"], "font_map_typing"),
                           (["Return"], "font_map_e9")):
            keys(prog, *typed)
            prog.wait_for(ref, reference(prog, ref))
        # Lat15's 256 glyphs are one page: the wheel has nothing to scroll.
        xdo(prog, "click", "5")
        time.sleep(0.5)
        prog.wait_for("the page unscrolled", reference(prog, "font_map_e9"), timeout=5)
        # Esc goes back to the open glyph; Enter on a found one opens it at once.
        keys(prog, "Escape")
        prog.wait_for("the main bar after Esc", bar_is_main(prog))
        wait_title_has(prog, "lat/00A9.VEK U+00A9 \u00a9")
        keys(prog, "Tab")
        prog.wait_for("the map again", map_shown(prog))
        keys(prog, "A", "Return")
        wait_title_has(prog, "lat/0041.VEK U+0041 A")
        print("%s: the map on Lat15 moves, finds A and U+00E9, opens A" % prog.name)

        # The sample line (the font's ASCII from "!", 8 dots each, below the grid of 11 x 21)
        # shows A's new dot, and nothing else changes there.
        top, a_left = GRID_TOP + 4 + 40 * 2 + 8, 4 + 8 * (ord("A") - ord("!"))
        prog.wait_for("the glyph A", bar_is_main(prog))
        before = steady_dots(prog, 0, top, 640, top + 16)
        keys(prog, "d", "Return", "Escape")
        wait_title_has(prog, "lat/0041.VEK U+0041 A")
        wait_title_has(prog, " *")

        def sample_changed(image):
            now = dots_of(prog, image, 0, top, 640, top + 16)
            changed = [(x, y) for y in range(16) for x in range(640) if now[y][x] != before[y][x]]
            if not changed:
                return False, "the sample line is as it was"
            if any(not a_left <= x < a_left + 8 for x, _ in changed):
                return False, "the sample line changed outside A at %s" % (changed,)
            return True, ""
        prog.wait_for("the sample line's A with its dot", sample_changed)
        print("%s: the sample line shows the dot set" % prog.name)

        # Unsaved: Enter on another glyph asks; Esc stays in the map, a click asks again, No goes on.
        question = text_on_line(prog, 0, len('"0041.VEK" changed : Save OK?'))
        keys(prog, "Tab")
        prog.wait_for("the map", map_shown(prog))
        keys(prog, "Right", "Return")
        prog.wait_for("the question", question)
        keys(prog, "Escape")
        prog.wait_for("the map after the question's Esc", map_shown(prog))
        wait_title_has(prog, "lat/0041.VEK U+0041 A")
        xdo(prog, "click", "1")
        prog.wait_for("the question after a click", question)
        keys(prog, "n")
        wait_title_has(prog, "lat/0042.VEK U+0042 B")
        if prog.title().endswith(" *"):
            fail("%s: No went on to 0042 but the title says unsaved: %r" % (prog.name, prog.title()))
        # A right click goes back to the glyph that was open.
        keys(prog, "Tab")
        prog.wait_for("the map", map_shown(prog))
        keys(prog, "Right", "Right")
        xdo(prog, "click", "3")
        prog.wait_for("the main bar after a right click", bar_is_main(prog))
        wait_title_has(prog, "lat/0042.VEK U+0042 B")
        print("%s: Enter asks with unsaved changes; Esc, a click and a right click" % prog.name)

        # Load starts in the font's directory: five Backspaces leave LAT/, and 0041 opens A.
        keys(prog, "f", "l", *["BackSpace"] * 5)
        xdo(prog, "type", "--delay", "40", "0041")
        keys(prog, "Return")
        wait_title_has(prog, "lat/0041.VEK U+0041 A")
        keys(prog, "Escape")  # out of the File menu

        # ] moves the width line one dot past the cell's right edge; Save writes width=9.
        x, y = GRID_LEFT + CELL * 9, GRID_TOP + CELL * 5 + 2
        cyan = ADVANCE[prog.name]
        if prog.dot(prog.wait_for("A again", bar_is_main(prog)), x, y) == cyan:
            fail("%s: the width line stands at 9 before ]" % prog.name)
        keys(prog, "bracketright")

        def width_line(image):
            if prog.dot(image, x, y) == cyan:
                return True, ""
            return False, "dot (%d, %d) is not the width's colour" % (x, y)
        prog.wait_for("the width line at 9", width_line)
        wait_title_has(prog, " *")
        keys(prog, "f", "s", "Return", "y")
        wait_saved(prog)
        facts_path = os.path.join(prog.dir, "lat", "FONT.TXT")
        with open(facts_path) as f:
            facts = f.read()
        if not re.search(r"^glyph 0041 U\+0041\b.* width=9$", facts, re.M):
            fail("%s: Save did not write width=9 into A's line of FONT.TXT: %r" % (
                prog.name, [line for line in facts.splitlines() if line.startswith("glyph 0041")]))
        print("%s: Load in the font's directory; the width line moved and saved" % prog.name)
    finally:
        prog.stop()


def on_unifont(xvfb, program):
    prog = start_on(xvfb, program, UNIFONT, "uni")
    try:
        with open(os.path.join(prog.dir, "uni", "FONT.TXT")) as f:
            files = [line.split()[1] for line in f if line.startswith("glyph ")]
        wait_title_has(prog, "uni/%s.VEK" % files[0], timeout=UNIFONT_WAIT)
        pointer_into(prog)
        keys(prog, "Tab", "Next")
        prog.wait_for("Unifont's second page", reference(prog, "font_map_unifont_page"), timeout=UNIFONT_WAIT)
        keys(prog, "Escape")
        prog.wait_for("the main bar", bar_is_main(prog), timeout=UNIFONT_WAIT)
        # Two notches down: six rows scrolled, the highlight taken along to the first row shown.
        keys(prog, "Tab")
        prog.wait_for("the map", map_shown(prog), timeout=UNIFONT_WAIT)
        xdo(prog, "click", "--delay", "60", "--repeat", "2", "5")
        keys(prog, "Return")
        wait_title_has(prog, "uni/%s.VEK" % files[6 * MAP_COLUMNS], timeout=UNIFONT_WAIT)
        # Opened there, the map shows its top rows again: a notch up scrolls nothing, and Down
        # takes the highlight one row on.
        keys(prog, "Tab")
        prog.wait_for("the map", map_shown(prog), timeout=UNIFONT_WAIT)
        xdo(prog, "click", "4")
        keys(prog, "Down", "Return")
        wait_title_has(prog, "uni/%s.VEK" % files[7 * MAP_COLUMNS], timeout=UNIFONT_WAIT)
        print("%s: Unifont's map pages, and the wheel scrolls it" % prog.name)
    finally:
        prog.stop()


def check(xvfb, program):
    machine_of(program)
    on_lat15(xvfb, program)
    if os.environ.get("YARVO_CHECK_SANITIZED"):
        print("%s: Unifont's map left to the headless test in a sanitizer build" % os.path.basename(program))
    else:
        on_unifont(xvfb, program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

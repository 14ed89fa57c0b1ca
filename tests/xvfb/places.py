#!/usr/bin/env python3
"""Each program on the desktop, as to where it is:
- the title names the file as it is on disk: relative to the start directory inside it, with "~"
  for the home directory;
- the first window on a 3840 x 2160 screen takes the largest whole scale in 85% of it;
- YARVO_SCALE that is no scale from 1 to 8 is reported once on standard error and in the
  start-up box, and ignored;
- the start-up box names the configuration file and its directory, and is wider for a longer
  one, while standard output keeps the program's words;
- while Ms-dos runs the shell in its terminal window the title says so, and a close meanwhile is
  answered once the shell has ended: with the close question, as there are unsaved changes.

Usage: places.py PROGRAM...
"""
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, Xvfb, fail, machine_of, run_checks
from desktop import dialog_ids, fake_terminal, wait_dialog, xdo
from close import GLYPH, edited
from notices import answer, wait_box

# The scale a 3840 x 2160 screen gives each machine's screen: 640 x 480 fits 3 times in 85% of
# its height, 640 x 400 4 times.
SCALE_4K = {"yarvovga": 3, "yarvo98": 4}


def title_names_the_file_on_disk(xvfb, program):
    top = tempfile.mkdtemp(prefix="yarvo-places-")
    try:
        start, home = os.path.join(top, "start"), os.path.join(top, "home")
        os.makedirs(os.path.join(start, "my glyphs"))
        os.makedirs(os.path.join(home, "glyphs"))
        for path in (os.path.join(start, "my glyphs", "letter a.vek"),
                     os.path.join(home, "glyphs", "b.vek")):
            with open(path, "w", newline="") as f:
                f.write(GLYPH)
        for args, shown in ((["my glyphs/letter a.vek"], "my glyphs/letter a.vek"),
                            ([os.path.join(home, "glyphs", "b.vek")], "~/glyphs/b.vek")):
            prog = Program(xvfb, program, env={"HOME": home}, args=args, cwd=start)
            prog.wait_window()
            prog.wait_title("%s - %s" % (prog.name, shown))
            prog.proc.kill()
            prog.proc.wait()
        print("%s: the title names the file as it is on disk" % prog.name)
    finally:
        shutil.rmtree(top, ignore_errors=True)


def window_size_on_4k(program):
    xvfb = Xvfb(3840, 2160)
    try:
        name, machine = machine_of(program)
        want = (640 * SCALE_4K[name], machine["height"] * SCALE_4K[name])
        for env in ({}, {"YARVO_SCALE": "x2"}, {"YARVO_SCALE": "9"}):
            prog = Program(xvfb, program, env=env)
            try:
                if env:
                    # Reported in the start-up box, and on standard error once.
                    answer(xvfb, wait_box(xvfb, name, prog.proc))
                prog.wait_window()
                if prog.geometry() != want:
                    fail("%s with %s: window %s on 3840 x 2160, expected %s"
                         % (name, env or "no YARVO_SCALE", prog.geometry(), want))
                said = 'YARVO_SCALE "%s" is not a whole number from 1 to 8: ignored\n' % (
                    env.get("YARVO_SCALE"))
                if env and prog.output() != said:
                    fail("%s with %s: output %r, expected %r" % (name, env, prog.output(), said))
            finally:
                prog.stop()
        print("%s: %d x on 3840 x 2160; a bad YARVO_SCALE reported and ignored"
              % (name, SCALE_4K[name]))
    finally:
        xvfb.stop()


def start_up_box_names_the_file(xvfb, program):
    name, _ = machine_of(program)
    top = tempfile.mkdtemp(prefix="yarvo-places-")
    try:
        home = os.path.join(top, "home")
        widths = []
        for d in (os.path.join(home, "glyphs"), os.path.join(top, "a" * 40, "glyphs")):
            os.makedirs(d)
            with open(os.path.join(d, "YARVO.CFG"), "w") as f:
                f.write("XSIZE 3\nYSIZ 3\n")
            prog = Program(xvfb, program, env={"HOME": home}, cwd=d)
            try:
                box = wait_box(xvfb, name, prog.proc)
                out = xdo(prog, "getwindowgeometry", "--shell", box)
                widths.append(int(dict(line.split("=", 1) for line in out.split()
                                       if "=" in line)["WIDTH"]))
                answer(xvfb, box)
                status = prog.proc.wait(10)
                if status != 255 or prog.output() != "Unknown keyword : YSIZ\n":
                    fail("%s: status %d and output %r after the box" % (name, status,
                                                                      prog.output()))
            finally:
                prog.stop()
        # "YARVO.CFG in ~/glyphs: ..." is shorter than the same from the long directory.
        if not widths[0] < widths[1]:
            fail("%s: start-up boxes %s wide: the directory is not in them" % (name, widths))
        print("%s: the start-up box names the configuration file's directory" % name)
    finally:
        shutil.rmtree(top, ignore_errors=True)


def close_while_the_shell_runs(xvfb, program):
    d = tempfile.mkdtemp(prefix="yarvo-terminal-")
    release = os.path.join(d, "release")
    terminal = fake_terminal(d, "while [ ! -e %s ]; do sleep 0.05; done\n" % release)
    prog = Program(xvfb, program, env={"TERMINAL": terminal, "SHELL": "/bin/true"})
    try:
        edited(prog)
        xdo(prog, "key", "--delay", "30", "f", "m")
        prog.wait_title(prog.name + " - running the shell (exit to return)")
        prog.close_window()
        time.sleep(0.5)
        if prog.proc.poll() is not None or dialog_ids(prog):
            fail("%s answered a close while the shell ran" % prog.name)
        open(release, "w").close()
        dialog = wait_dialog(prog)
        xdo(prog, "windowfocus", dialog, "key", "Escape")
        deadline = time.monotonic() + 5
        while dialog_ids(prog) and time.monotonic() < deadline:
            time.sleep(0.05)
        if prog.proc.poll() is not None:
            fail("%s ended after Cancel in the close question after the shell" % prog.name)
        prog.wait_title(prog.name + " *")
        print("%s: the title while the shell runs; a close then asks after it" % prog.name)
    finally:
        prog.stop()
        shutil.rmtree(d, ignore_errors=True)


def check(xvfb, program):
    title_names_the_file_on_disk(xvfb, program)
    start_up_box_names_the_file(xvfb, program)
    close_while_the_shell_runs(xvfb, program)
    window_size_on_4k(program)


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

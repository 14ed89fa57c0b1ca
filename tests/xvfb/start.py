#!/usr/bin/env python3
"""The program start, before any window: --help and --version answer at once; what ends a
program early ends it before a window opens, with one line on standard output and status 255.
- no display: "Cannot open a window: ..." once the graphics screen is switched on;
- an unknown configuration keyword: the configuration's message, and no attempt at a window;
- an input script that cannot be understood, or read: its message, before the configuration
  file is read.

Usage: start.py PROGRAM...
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import fail


def run(program, files, env_extra, args=()):
    d = tempfile.mkdtemp(prefix="yarvo-start-")
    try:
        for name, text in files.items():
            with open(os.path.join(d, name), "w") as f:
                f.write(text)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "YARVO_SCRIPT", "YARVO_NO_MOUSE")}
        env.update({k: v.replace("{dir}", d) for k, v in env_extra.items()})
        r = subprocess.run([os.path.abspath(program), *args], cwd=d, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=20)
        return r.returncode, r.stdout
    finally:
        shutil.rmtree(d, ignore_errors=True)


CASES = [
    ("no display", {}, {}, "Cannot open a window: "),
    ("unknown keyword", {"YARVO.CFG": "NOBEEP\nFROBNICATE\n"}, {}, "Unknown keyword : FROBNICATE"),
    ("bad script before a bad configuration",
     {"YARVO.CFG": "FROBNICATE\n", "s.txt": "key Down\nfly away\n"},
     {"YARVO_SCRIPT": "{dir}/s.txt"}, "Script line 2: "),
    ("script that cannot be read", {}, {"YARVO_SCRIPT": "{dir}/missing.txt"},
     "Cannot read input script: "),
]


def options(program):
    """--help and --version answer on standard output with status 0 before anything else
    happens (here a configuration file that would end the program), wherever they stand."""
    name = os.path.basename(program)
    bad = {"YARVO.CFG": "FROBNICATE\n"}
    for args, first, more in [
            (["--help"], "Usage: %s [FILE]" % name, ["YARVO_SCRIPT", "man %s" % name]),
            (["-h"], "Usage: %s [FILE]" % name, []),
            (["GLYPH", "--version"], "%s 1.0" % name, []),
            (["-V"], "%s 1.0" % name, [])]:
        status, out = run(program, bad, {}, args)
        lines = out.splitlines()
        if status != 0 or not lines or lines[0] != first or any(m not in out for m in more):
            fail("%s %s: status %d, output %r" % (name, " ".join(args), status, out))
        if args[-1] in ("--version", "-V") and len(lines) != 1:
            fail("%s %s: more than the version: %r" % (name, " ".join(args), out))
    print("%s: --help, -h, --version, -V" % name)


def main(programs):
    if not programs:
        fail("no program given")
    for program in programs:
        options(program)
        for name, files, env, first_line in CASES:
            status, out = run(program, files, env)
            lines = out.splitlines()
            where = "%s, %s" % (os.path.basename(program), name)
            if status != 255:
                fail("%s: status %d, expected 255 (output %r)" % (where, status, out))
            if len(lines) != 1 or not lines[0].startswith(first_line):
                fail("%s: output %r, expected one line starting %r" % (where, out, first_line))
            print("%s: %s" % (where, lines[0]))
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1:])

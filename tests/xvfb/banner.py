#!/usr/bin/env python3
"""Each program in its window shows the start-up banner in colour 14 at (100, 150), in the
machine's palette, at the window's scale (YARVO_SCALE, 2 by default).

Usage: banner.py PROGRAM...
"""
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, banner_check, fail, machine_of, pointer_at, run_checks

ATTEMPTS = 3  # the banner shows for one second: a slow machine may miss it once


def check(xvfb, program):
    name, machine = machine_of(program)
    for scale in (2, 1):
        env = {"YARVO_SCALE": str(scale)} if scale != 2 else {}
        for attempt in range(1, ATTEMPTS + 1):
            prog = Program(xvfb, program, env=env)
            try:
                prog.wait_window()
                image = None
                while image is None:
                    image = prog.screenshot()
                if (image.width, image.height) != (640 * scale, machine["height"] * scale):
                    fail("%s: window %dx%d, expected %dx%d at scale %d" % (
                        name, image.width, image.height, 640 * scale, machine["height"] * scale,
                        scale))
                test = banner_check(prog)
                seen, said = False, ""
                # The banner stays one second; after it the grid and the pointer are drawn.
                deadline = time.monotonic() + 10
                while prog.proc.poll() is None and time.monotonic() < deadline:
                    image = prog.screenshot()
                    if image is None:
                        continue
                    seen, said = test(image)
                    if seen or pointer_at(prog, image, 0, 0):
                        break
                if seen:
                    print("%s: banner at scale %d (attempt %d)" % (name, scale, attempt))
                    break
                if attempt == ATTEMPTS:
                    fail("%s: no banner seen at scale %d in %d runs (%s)" % (
                        name, scale, ATTEMPTS, said))
            finally:
                prog.stop()


if __name__ == "__main__":
    run_checks(check, sys.argv[1:])

#!/usr/bin/env python3
"""Each program started on a font in a directory the user may not write, as an unprivileged user
in a window under a window manager (Debian's openbox): the glyphs go to $XDG_DATA_HOME/yarvo/fonts/NAME, the start-up box over the window
(its dialog) says where, and the font's directory keeps exactly what it held. Without root, or
where no unprivileged user can be made, the check is skipped (status 77).

Usage: font_elsewhere.py PROGRAM...
"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from xvfb_support import Program, fail, machine_of, run_checks
from font import DEBIAN_FONT, cell_lines, wait_title_glyph
from full_screen import window_manager
from notices import box_then_window

SKIP = 77
USER = "yarvo-test"  # the unprivileged user the other tests make and use


def test_user():
    """(uid, gid) of the test user, made with useradd where missing; None when none can be."""
    if os.geteuid() != 0:
        print("skipped: needs root to act as another user")
        return None
    try:
        pw = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        USER], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pw = pwd.getpwnam(USER)
        except KeyError:
            print("skipped: no user %s and useradd could not make one" % USER)
            return None
    return pw.pw_uid, pw.pw_gid


def check_as(user):
    def check(xvfb, program):
        name, _ = machine_of(program)
        if not os.path.exists(DEBIAN_FONT):
            fail(DEBIAN_FONT + " is not installed: run `sh scripts/deps.sh test` first")
        # root's directory, which the user may read and not write, holding the font.
        fonts = tempfile.mkdtemp(prefix="yarvo-xvfb-")
        os.chmod(fonts, 0o755)
        shutil.copy(DEBIAN_FONT, fonts)
        home = tempfile.mkdtemp(prefix="yarvo-xvfb-home-")
        os.chown(home, *user)
        data = os.path.join(home, "data")
        glyphs = os.path.join(data, "yarvo", "fonts", "Lat15-Fixed16")
        with window_manager(xvfb):
            prog = Program(xvfb, program, args=["Lat15-Fixed16.psf.gz"], cwd=fonts, user=user,
                           env={"HOME": home, "XDG_DATA_HOME": data,
                                "XDG_STATE_HOME": os.path.join(home, "state")})
            try:
                box_then_window(xvfb, name, prog)
                said = "the glyphs of Lat15-Fixed16.psf.gz are in %s/" % glyphs
                if said not in prog.output():
                    fail("%s: %r not said: %r" % (name, said, prog.output()))
                prog.wait_for("the font's cell on the grid", cell_lines(prog, True, baseline=False))
                wait_title_glyph(prog, "00A9.VEK", "U+00A9 \u00a9")
                facts = os.path.join(glyphs, "FONT.TXT")
                if not os.path.exists(facts) or os.stat(facts).st_uid != user[0]:
                    fail("%s: no FONT.TXT of the user's in %s" % (name, glyphs))
                left = sorted(os.listdir(fonts))
                if left != [".stdout", "Lat15-Fixed16.psf.gz"]:
                    fail("%s: the font's directory holds %s" % (name, left))
                print("%s: a font of root's directory taken apart into %s, the box over the window"
                      % (name, glyphs))
            finally:
                prog.stop()
                shutil.rmtree(home, ignore_errors=True)
    return check


if __name__ == "__main__":
    user = test_user()
    if user is None:
        sys.exit(SKIP)
    run_checks(check_as(user), sys.argv[1:])

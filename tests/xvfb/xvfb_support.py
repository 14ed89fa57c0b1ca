"""What the checks under a real X server share: an X server of their own, the program in its
window, screenshots of that window, and the machine's colours and screen facts.

Nothing here installs anything: scripts/deps.sh (run by `make test`) installs Xvfb, xdotool and
ImageMagick. ImageMagick is called by its full path, as a stand-in named `import` may come first
on PATH.
"""

import ctypes
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

IMPORT = "/usr/bin/import"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def need_tools():
    for tool, path in (("Xvfb", shutil.which("Xvfb")), ("xdotool", shutil.which("xdotool")),
                       ("ImageMagick's import", IMPORT if os.path.exists(IMPORT) else None)):
        if not path:
            fail(tool + " is not installed: run `sh scripts/deps.sh test` (or `make test`) first")


# The machine each program stands for: screen height and colours as the screen shows them.
MACHINES = {
    "yarvo98": {"height": 400, "colour": {0: 0x000000, 9: 0x0000FF, 13: 0xFF00FF, 14: 0xFFFF00,
                                          15: 0xFFFFFF}},
    "yarvovga": {"height": 480, "colour": {0: 0x000000, 9: 0x5555FF, 13: 0xFF55FF, 14: 0xFFFF55,
                                           15: 0xFFFFFF}},
}
SCREEN_WIDTH = 640


def machine_of(program):
    name = os.path.basename(program)
    if name not in MACHINES:
        fail("unknown program " + program)
    return name, MACHINES[name]


class Xvfb:
    """An X server on a free display number, for one check."""

    def __init__(self, width=1600, height=1200):
        need_tools()
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                break
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            fail("Xvfb did not start")
        self.display = ":" + number.strip().decode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def env(self, extra=None):
        env = dict(os.environ)
        for name in ("YARVO_SCRIPT", "YARVO_NO_MOUSE", "YARVO_SCALE", "YARVO_SURFACE",
                     "WAYLAND_DISPLAY", "TERMINAL"):
            env.pop(name, None)
        env["DISPLAY"] = self.display
        env["SDL_VIDEODRIVER"] = "x11"
        # The checks run on either presentation path: the test names the one it wants.
        if os.environ.get("YARVO_SURFACE") == "1":
            env["YARVO_SURFACE"] = "1"
        env.update(extra or {})
        return env

    def windows_named(self, name):
        """The ids of the mapped windows titled name, anywhere in the tree: a window manager keeps
        each client inside a frame of its own (xdotool's search misses some, such as SDL's
        message boxes)."""
        x11 = _xlib()
        # A window listed may be gone by the time it is asked for its title (a program ending
        # meanwhile): that request fails, and the window is not found, instead of Xlib ending
        # the check.
        x11.XSetErrorHandler(_ignore_x_errors)
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            fail("cannot connect to " + self.display)
        found = []
        try:
            todo = [x11.XDefaultRootWindow(dpy)]
            while todo:
                root, parent = ctypes.c_ulong(), ctypes.c_ulong()
                children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
                if not x11.XQueryTree(dpy, todo.pop(), ctypes.byref(root), ctypes.byref(parent),
                                      ctypes.byref(children), ctypes.byref(count)):
                    continue
                for i in range(count.value):
                    window = children[i]
                    todo.append(window)
                    prop = _TextProperty()
                    if not x11.XGetWMName(dpy, window, ctypes.byref(prop)) or not prop.value:
                        continue
                    title = ctypes.string_at(prop.value, prop.nitems)
                    x11.XFree(prop.value)
                    if title.decode(errors="replace") == name:
                        found.append(str(window))
                if children:
                    x11.XFree(children)
        finally:
            x11.XCloseDisplay(dpy)
        return found

    def message_boxes(self, name):
        """The message boxes titled name: windows of that title that are dialogs
        (_NET_WM_WINDOW_TYPE_DIALOG), which the program's own window is not."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            fail("cannot connect to " + self.display)
        found = []
        try:
            kind_atom = x11.XInternAtom(dpy, b"_NET_WM_WINDOW_TYPE", 0)
            dialog = x11.XInternAtom(dpy, b"_NET_WM_WINDOW_TYPE_DIALOG", 0)
            for window in self.windows_named(name):
                kind, fmt = ctypes.c_ulong(), ctypes.c_int()
                count, left = ctypes.c_ulong(), ctypes.c_ulong()
                data = ctypes.POINTER(ctypes.c_ulong)()
                ok = x11.XGetWindowProperty(dpy, int(window), kind_atom, 0, 8, 0, 4,
                                            ctypes.byref(kind), ctypes.byref(fmt),
                                            ctypes.byref(count), ctypes.byref(left),
                                            ctypes.byref(data))
                if ok == 0 and data:
                    if any(data[i] == dialog for i in range(count.value)):
                        found.append(window)
                    x11.XFree(data)
        finally:
            x11.XCloseDisplay(dpy)
        return found

    def transient_for(self, window):
        """The window that window is a dialog of (WM_TRANSIENT_FOR), None for none."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            fail("cannot connect to " + self.display)
        try:
            owner = ctypes.c_ulong()
            if not x11.XGetTransientForHint(dpy, int(window), ctypes.byref(owner)):
                return None
            return str(owner.value)
        finally:
            x11.XCloseDisplay(dpy)

    def root_window(self):
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            fail("cannot connect to " + self.display)
        root = x11.XDefaultRootWindow(dpy)
        x11.XCloseDisplay(dpy)
        return str(root)

    def icon_size(self, window):
        """The width and height of the window's icon (_NET_WM_ICON), or None without one."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            fail("cannot connect to " + self.display)
        try:
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            count, left = ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.POINTER(ctypes.c_long)()
            atom = x11.XInternAtom(dpy, b"_NET_WM_ICON", 0)
            ok = x11.XGetWindowProperty(dpy, int(window), atom, 0, 2, 0, 0, ctypes.byref(kind),
                                        ctypes.byref(fmt), ctypes.byref(count),
                                        ctypes.byref(left), ctypes.byref(data))
            if ok != 0 or count.value < 2:
                return None
            size = (data[0], data[1])
            x11.XFree(data)
            return size
        finally:
            x11.XCloseDisplay(dpy)

    def tool(self, *args):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True,
                              timeout=20)


class Program:
    """One of the programs in its window on an Xvfb, in an empty temporary directory (or cwd, a
    directory of the caller's, removed at the end all the same) that is given files (names may
    have a directory part), with args on its command line; standard error with standard output
    in a file, or to the descriptor stderr; as the user (uid, gid) where one is given."""

    def __init__(self, xvfb, program, env=None, files=None, args=(), cwd=None, stderr=None,
                 user=None):
        self.xvfb = xvfb
        self.name, self.machine = machine_of(program)
        self.dir = cwd or tempfile.mkdtemp(prefix="yarvo-xvfb-")
        for name, text in (files or {}).items():
            path = os.path.join(self.dir, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        self.out_path = os.path.join(self.dir, ".stdout")
        self.started = time.monotonic()
        # Recovery files that find no room in the directory go beside it, not into the home.
        env = dict({"XDG_STATE_HOME": self.dir + "-state"}, **(env or {}))
        with open(self.out_path, "w") as out:
            self.proc = subprocess.Popen([os.path.abspath(program)] + list(args), cwd=self.dir,
                                         env=xvfb.env(env), stdin=subprocess.DEVNULL,
                                         stdout=out,
                                         stderr=subprocess.STDOUT if stderr is None else stderr,
                                         **({"user": user[0], "group": user[1],
                                             "extra_groups": []} if user else {}))
        self.window = None
        self.scale = None

    def output(self):
        with open(self.out_path) as f:
            return f.read()

    def wait_window(self, timeout=30):
        """The window's id once it is mapped, its title the program's name (and maybe more)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                fail("%s ended with status %d before its window showed: %s"
                     % (self.name, self.proc.returncode, self.output().strip()))
            r = self.xvfb.tool("xdotool", "search", "--onlyvisible", "--name",
                               "^%s( - .*| \\*)?$" % self.name)
            ids = r.stdout.split()
            if ids:
                self.window = ids[0]
                return self.window
            time.sleep(0.02)
        fail("%s: no window titled %s within %d s" % (self.name, self.name, timeout))

    def screenshot(self):
        r = subprocess.run([IMPORT, "-window", self.window, "-depth", "8", "ppm:-"],
                           env=self.xvfb.env(), capture_output=True, timeout=20)
        if r.returncode != 0:
            return None
        image = Image.from_ppm(r.stdout)
        if image is None:
            return None
        if self.scale is None:
            if image.width % SCREEN_WIDTH != 0:
                fail("%s: window %d dots wide, not a whole multiple of %d"
                     % (self.name, image.width, SCREEN_WIDTH))
            self.scale = image.width // SCREEN_WIDTH
        return image

    def wait_for(self, what, test, timeout=30):
        """Takes screenshots until test(image) gives (True, ...); fails with its last words."""
        deadline = time.monotonic() + timeout
        said = "no screenshot"
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                fail("%s ended with status %d while waiting for %s"
                     % (self.name, self.proc.returncode, what))
            image = self.screenshot()
            if image is not None:
                ok, said = test(image)
                if ok:
                    return image
            time.sleep(0.03)
        fail("%s: %s did not show within %d s (%s)" % (self.name, what, timeout, said))

    def colour(self, index):
        return self.machine["colour"][index]

    def dot(self, image, x, y):
        """The colour of screen dot (x, y): every window pixel it covers must agree, else None."""
        s = self.scale
        first = image.at(x * s, y * s)
        for sy in range(s):
            for sx in range(s):
                if image.at(x * s + sx, y * s + sy) != first:
                    return None
        return first

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def _client_message(self, to_root, kind, *values):
        """A ClientMessage of type kind about the window, with values as atom names (or
        numbers): to the window itself, or to the root for the window manager."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.xvfb.display.encode())
        if not dpy:
            fail("cannot connect to " + self.xvfb.display)
        e = _ClientMessage()
        e.type = 33  # ClientMessage
        e.window = int(self.window)
        e.message_type = x11.XInternAtom(dpy, kind, 0)
        e.format = 32
        for i, v in enumerate(values):
            e.l[i] = x11.XInternAtom(dpy, v, 0) if isinstance(v, bytes) else v
        # SubstructureRedirectMask | SubstructureNotifyMask: what a window manager listens for.
        target, mask = (x11.XDefaultRootWindow(dpy), (1 << 20) | (1 << 19)) if to_root else (
            int(self.window), 0)
        x11.XSendEvent(dpy, target, 0, mask, ctypes.byref(e))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)

    def close_window(self):
        """What the window manager sends when the user closes the window."""
        self._client_message(False, b"WM_PROTOCOLS", b"WM_DELETE_WINDOW")

    def maximise(self, on):
        """Asks the window manager to maximise the window (on) or take it back (_NET_WM_STATE)."""
        self._client_message(True, b"_NET_WM_STATE", 1 if on else 0,
                             b"_NET_WM_STATE_MAXIMIZED_VERT", b"_NET_WM_STATE_MAXIMIZED_HORZ", 1)

    def title(self):
        return self.xvfb.tool("xdotool", "getwindowname", self.window).stdout.rstrip("\n")

    def wait_title(self, want, timeout=30):
        """Until the window's title is want."""
        deadline = time.monotonic() + timeout
        got = None
        while time.monotonic() < deadline:
            got = self.title()
            if got == want:
                return
            time.sleep(0.03)
        fail("%s: title %r, expected %r" % (self.name, got, want))

    def geometry(self):
        """The window's size in pixels (width, height)."""
        r = self.xvfb.tool("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in r.stdout.split() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.dir + "-state", ignore_errors=True)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 16)]


class _TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong),
                ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


_XERROR = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = _XERROR(lambda display, event: 0)


def _xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler.argtypes = [_XERROR]
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_void_p,
                               ctypes.c_void_p, ctypes.c_void_p]
    x11.XGetWMName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XGetTransientForHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                       ctypes.c_ulong] + [ctypes.c_void_p] * 5
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


class Image:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def from_ppm(data):
        """A binary PPM (P6, 8 bits) as ImageMagick writes it."""
        fields, pos = [], 0
        while len(fields) < 4 and pos < len(data):
            while pos < len(data) and data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                while pos < len(data) and data[pos:pos + 1] != b"\n":
                    pos += 1
                continue
            start = pos
            while pos < len(data) and not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        if len(fields) < 4 or fields[0] != b"P6" or fields[3] != b"255":
            return None
        width, height = int(fields[1]), int(fields[2])
        pixels = data[pos + 1:]
        if len(pixels) < width * height * 3:
            return None
        return Image(width, height, pixels)

    def at(self, x, y):
        i = (y * self.width + x) * 3
        p = self.pixels
        return (p[i] << 16) | (p[i + 1] << 8) | p[i + 2]


# --- What the editor draws -------------------------------------------------------------------

# The first word of the start-up banner in the built-in font, top row first, bit 7 leftmost; a
# character's eight rows go one below the y it is drawn at.
BANNER_X, BANNER_Y = 100, 150
BANNER_GLYPHS = [
    ("Y", [0x00, 0x82, 0x44, 0x28, 0x10, 0x10, 0x10, 0x10]),
    ("a", [0x00, 0x00, 0x00, 0x7C, 0x02, 0x7E, 0x82, 0x7E]),
    ("r", [0x00, 0x00, 0x00, 0xBC, 0xC2, 0x80, 0x80, 0x80]),
    ("v", [0x00, 0x00, 0x00, 0x82, 0x82, 0x44, 0x28, 0x10]),
    ("o", [0x00, 0x00, 0x00, 0x7C, 0x82, 0x82, 0x82, 0x7C]),
]


def banner_check(prog):
    """A test for wait_for: the banner's first word drawn in colour 14 on black at (100, 150)."""
    on, off = prog.colour(14), prog.colour(0)

    def test(image):
        for i, (ch, rows) in enumerate(BANNER_GLYPHS):
            for row, bits in enumerate(rows):
                for col in range(8):
                    x, y = BANNER_X + 8 * i + col, BANNER_Y + 1 + row
                    want = on if bits & (0x80 >> col) else off
                    got = prog.dot(image, x, y)
                    if got != want:
                        return False, "dot (%d, %d) of '%s': %s, expected %06X" % (
                            x, y, ch, "mixed" if got is None else "%06X" % got, want)
        return True, ""
    return test


# The pointer sprite: a cross of 15 dots each way drawn by exclusive-or in colour 15, centred on
# the cursor cell's centre. The grid starts at (150, 30) with 4-dot cells.
GRID_LEFT, GRID_TOP, CELL = 150, 30, 4


def cell_centre(cx, cy):
    return GRID_LEFT + 2 + CELL * cx, GRID_TOP + 2 + CELL * cy


def pointer_at(prog, image, cx, cy):
    """The cross on cell (cx, cy): its arms' dots between the grid lines (odd distances from the
    centre, and the centre) are white, and the dots beside the centre off the arms are not."""
    white = prog.colour(15)
    x0, y0 = cell_centre(cx, cy)
    for d in (0, 1, 3, 5, 7, -1, -3, -5, -7):
        if prog.dot(image, x0 + d, y0) != white or prog.dot(image, x0, y0 + d) != white:
            return False
    for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
        if prog.dot(image, x0 + dx, y0 + dy) == white:
            return False
    return True


def pointer_check(prog, cx, cy):
    def test(image):
        if pointer_at(prog, image, cx, cy):
            return True, ""
        found = [(x, y) for y in range(21) for x in range(21) if pointer_at(prog, image, x, y)]
        return False, "pointer at %s, expected (%d, %d)" % (
            ", ".join("(%d, %d)" % c for c in found) or "no cell", cx, cy)
    return test


def popup_check(prog, shown):
    """The main pop-up in its box (0, 20)-(71, 69): the box cleared, with its two frames in
    colour 9, (3, 21)-(68, 68) and (4, 22)-(67, 67); or, once it has closed, no frame."""
    frame, black = prog.colour(9), prog.colour(0)
    frames = [(3, 21, 68, 68), (4, 22, 67, 67)]
    frame_dots = [d for x1, y1, x2, y2 in frames
                  for d in ((35, y1), (35, y2), (x1, 45), (x2, 45), (x1, y1), (x2, y2))]
    box_dots = [(0, 20), (71, 69), (1, 45), (70, 45), (35, 69)]

    def test(image):
        for x, y in frame_dots:
            got = prog.dot(image, x, y)
            if (got == frame) != shown:
                return False, "frame dot (%d, %d) is %s" % (
                    x, y, "mixed" if got is None else "%06X" % got)
        for x, y in box_dots if shown else []:
            got = prog.dot(image, x, y)
            if got != black:
                return False, "box dot (%d, %d) is %s" % (
                    x, y, "mixed" if got is None else "%06X" % got)
        return True, ""
    return test


def run_checks(check, programs):
    """Runs check(xvfb, program) for each program, each on its own X server."""
    if not programs:
        fail("no program given")
    for program in programs:
        if not os.access(program, os.X_OK):
            fail(program + " is not built")
        xvfb = Xvfb()
        try:
            check(xvfb, program)
        finally:
            xvfb.stop()
    print("ok", flush=True)

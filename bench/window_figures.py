#!/usr/bin/env python3
"""Whole-process figures of each editor in its window, under Xvfb:
- the time from the program's start to its window being mapped, and to the banner being on the
  screen (median of several starts);
- the peak resident memory (VmHWM) once the editor waits in its main menu;
- the processor time of an idle window over ten seconds, in % of one core, and how often it woke
  meanwhile (its threads' voluntary context switches).

Not run by `make test`. Usage: bench/window_figures.py [PROGRAM...] (default build/yarvo98
build/yarvovga). Needs Xvfb (scripts/deps.sh test installs it).
"""
import ctypes
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "tests", "xvfb"))
from xvfb_support import Xvfb, machine_of  # noqa: E402

STARTS = 7
IDLE_SECONDS = 10
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int),
                ("pad", ctypes.c_long * 20)]


class ImageHead(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8))]


def root_pixel(dpy, root, x, y):
    img = x11.XGetImage(dpy, root, x, y, 1, 1, 0xFFFFFFFF, Z_PIXMAP)
    if not img:
        return None
    head = ImageHead.from_address(img)
    b, g, r = head.data[0], head.data[1], head.data[2]
    x11.XFree(ctypes.cast(head.data, ctypes.c_void_p))
    x11.XFree(img)
    return (r << 16) | (g << 8) | b


def one_start(xvfb, program, keep=False):
    """Starts the program; returns (ms to map, ms to banner, process, directory)."""
    dpy = x11.XOpenDisplay(xvfb.display.encode())
    root = x11.XDefaultRootWindow(dpy)
    x11.XSelectInput(dpy, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(dpy, 0)
    fd = x11.XConnectionNumber(dpy)
    workdir = tempfile.mkdtemp(prefix="yarvo-figures-")
    t0 = time.monotonic()
    proc = subprocess.Popen([program], cwd=workdir, env=xvfb.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window, mapped = None, None
    e = MapEvent()
    while window is None:
        if time.monotonic() - t0 > 10:
            sys.exit("%s: no window within 10 s" % program)
        if not x11.XPending(dpy):
            select.select([fd], [], [], 0.05)
            continue
        x11.XNextEvent(dpy, ctypes.byref(e))
        if e.type == MAP_NOTIFY:
            mapped = time.monotonic()
            window = e.window
    attrs = (ctypes.c_int * 64)()
    x11.XGetWindowAttributes(dpy, window, attrs)
    wx, wy, width = attrs[0], attrs[1], attrs[2]
    scale = width // 640
    # The first dot of the banner: row 1 of the "Y" at (100, 150).
    bx, by = wx + 100 * scale, wy + 152 * scale
    banner = None
    while banner is None and time.monotonic() - t0 < 10:
        if (root_pixel(dpy, root, bx, by) or 0) != 0:
            banner = time.monotonic()
        else:
            time.sleep(0.0005)
    x11.XCloseDisplay(dpy)
    if not keep:
        proc.kill()
        proc.wait()
        os.rmdir(workdir)
    return (1000 * (mapped - t0), 1000 * (banner - t0) if banner else float("nan"), proc, workdir)


def cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0])


def wake_ups(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, task)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def peak_rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def figures(xvfb, program):
    maps, banners = [], []
    for _ in range(STARTS):
        m, b, _, _ = one_start(xvfb, program)
        maps.append(m)
        banners.append(b)
    _, _, proc, workdir = one_start(xvfb, program, keep=True)
    time.sleep(2)  # the banner's second, then the editor waits in its main menu
    before, woken, t0 = cpu_ns(proc.pid), wake_ups(proc.pid), time.monotonic()
    time.sleep(IDLE_SECONDS)
    after, woken, t1 = cpu_ns(proc.pid), wake_ups(proc.pid) - woken, time.monotonic()
    rss = peak_rss_kb(proc.pid)
    proc.kill()
    proc.wait()
    os.rmdir(workdir)
    return {
        "map": statistics.median(maps), "map_max": max(maps),
        "banner": statistics.median(banners), "rss": rss / 1024,
        "idle": 100 * (after - before) / 1e9 / (t1 - t0), "woken": woken,
    }


def main(programs):
    root = os.path.abspath(os.path.join(HERE, ".."))
    programs = programs or [os.path.join(root, "build", p) for p in ("yarvo98", "yarvovga")]
    rows = []
    xvfb = Xvfb()
    try:
        for program in programs:
            name, _ = machine_of(program)
            rows.append((name, figures(xvfb, os.path.abspath(program))))
    finally:
        xvfb.stop()
    print("| program | window mapped (median / worst of %d) | banner on screen | peak RSS "
          "| idle CPU over %d s | wake-ups meanwhile |" % (STARTS, IDLE_SECONDS))
    print("|---|---|---|---|---|---|")
    for name, f in rows:
        print("| %s | %.0f ms / %.0f ms | %.0f ms | %.1f MB | %.2f%% of one core | %d |" % (
            name, f["map"], f["map_max"], f["banner"], f["rss"], f["idle"], f["woken"]))


if __name__ == "__main__":
    main(sys.argv[1:])

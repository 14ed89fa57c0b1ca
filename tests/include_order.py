#!/usr/bin/env python3
"""The include graph of the program's sources, against the layers.

Usage: include_order.py SOURCE_DIR MACHINE=FOLDER[,FOLDER...] ...
       include_order.py --self-test

The layers, top to bottom: app (and the converter beside it) -> file -> editor -> ui -> input ->
display -> host -> dos -> machine -> pattern -> base. A source includes only headers of its own
layer or of layers below it. Besides that:
- The converter includes only its own headers, the pattern library, base and the machine list
  (machine/machine.h): none of the editor's.
- Common code includes no machine's own header: the machine is chosen when linking. A machine's
  own folder (input/pc98, machine/pc, ...) includes only the common headers and those of folders
  of the same machine (each MACHINE=FOLDER,... argument names the folders one machine links).
- Only host includes SDL or Xlib.
- No two modules (a .h and its .cpp) include each other, round any number of steps.
A header named without a folder that is not in the tree is one generated in the build tree (from
data; it includes nothing of the program) and is passed over, as are the converter's tests
(converter/tests, which include the tests' support code like the editor's tests).
Prints each fault as FILE:LINE: reason and ends with 1 when there is one.
"""
import os
import re
import sys
import tempfile

LAYERS = ["app", "file", "editor", "ui", "input", "display", "host", "dos", "machine", "pattern", "base"]
TOPS = {"converter": 0, **{name: i for i, name in enumerate(LAYERS)}}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WINDOW_LIBRARIES = ("SDL", "X11/")
HOST_INTERFACE = "machine/host.h"
# What the converter may include besides its own headers.
CONVERTER_TOPS = ("pattern", "base")
MACHINE_LIST = "machine/machine.h"


def sources(root):
    for top in TOPS:
        for folder, subfolders, names in os.walk(os.path.join(root, top)):
            if "tests" in subfolders:
                subfolders.remove("tests")
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def machine_folder(path, folders):
    """The machine folder a path lies in ("machine/pc98"), or None for common code."""
    parts = path.split("/")
    if len(parts) > 2 and parts[1] in folders:
        return parts[1]
    return None


def check(root, machines):
    folders = {f for fs in machines.values() for f in fs}
    together = {(a, b) for fs in machines.values() for a in fs for b in fs}
    faults = []
    graph = {}
    for path in sources(root):
        top = path.split("/")[0]
        mine = machine_folder(path, folders)
        module = path.rsplit(".", 1)[0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()

            def fault(reason):
                faults.append(f"{path}:{number}: {reason}")

            if kind == "<":
                if target.startswith(WINDOW_LIBRARIES) and not path.startswith("host/"):
                    fault(f"<{target}>: only the window host uses the window libraries")
                continue
            target_top = target.split("/")[0]
            if "/" not in target and not os.path.isfile(os.path.join(root, target)):
                continue  # generated in the build tree from data (the window icon's rows)
            if target_top not in TOPS:
                fault(f'"{target}": not a header of the program (include from the source folder)')
                continue
            if not os.path.isfile(os.path.join(root, target)):
                fault(f'"{target}": no such header')
                continue
            graph.setdefault(module, set()).add(target.rsplit(".", 1)[0])
            if TOPS[target_top] < TOPS[top] or (TOPS[target_top] == TOPS[top] and target_top != top):
                fault(f'"{target}": {target_top}/ is not below {top}/')
                continue
            if top == "converter" and target_top not in ("converter",) + CONVERTER_TOPS and target != MACHINE_LIST:
                fault(f'"{target}": the converter includes only the pattern library, base and the machine list')
                continue
            theirs = machine_folder(target, folders)
            if theirs and not mine:
                fault(f'"{target}": common code includes a machine\'s own header')
            elif theirs and (mine, theirs) not in together:
                fault(f'"{target}": {theirs} is not a folder of the same machine as {mine}')
    faults += cycles(graph)
    return faults


def cycles(graph):
    """One line for each cycle found among the modules (depth-first, each cycle told once)."""
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt == node:
                continue
            if state.get(nxt) == "open":
                ring = stack[stack.index(nxt):] + [nxt]
                found.append("cycle: " + " -> ".join(ring))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def parse_machines(args):
    machines = {}
    for arg in args:
        name, _, folders = arg.partition("=")
        if not name or not folders:
            raise SystemExit(f"include_order.py: {arg!r}: give a machine as NAME=FOLDER[,FOLDER...]")
        machines[name] = folders.split(",")
    return machines


def self_test():
    """Small trees, each with one fault (or none), against what the check says."""
    machines = {"pc98": ["pc98"], "vga": ["vga", "pc"]}
    base = {
        "app/app.h": "",
        "editor/grid.cpp": '#include "display/gr.h"\n#include "editor/pattern.h"\n',
        "editor/pattern.h": '#include "display/rect.h"\n',
        "display/gr.h": '#include "display/rect.h"\n',
        "display/rect.h": "#include <cstdint>\n",
        "display/vga/gr_vga.cpp": '#include "display/gr.h"\n#include "machine/pc/speaker.h"\n',
        "machine/pc/speaker.h": "",
        "machine/pc98/beeper.cpp": '#include "machine/host.h"\n',
        "machine/keyboard.h": '#include "base/chars.h"\n',
        "machine/host.h": "",
        "base/chars.h": "",
        "machine/machine.h": "",
        "pattern/pattern_value.h": '#include "base/chars.h"\n',
        "converter/main.cpp": '#include "pattern/pattern_value.h"\n#include "base/chars.h"\n'
                              '#include "machine/machine.h"\n',
        "host/headless/headless.cpp": '#include "machine/host.h"\n#include "machine/keyboard.h"\n',
    }
    cases = [
        ("layers kept", {}, None),
        ("upwards", {"display/gr.cpp": '#include "input/mouse.h"\n', "input/mouse.h": ""},
         'display/gr.cpp:1: "input/mouse.h": input/ is not below display/'),
        ("app and converter", {"converter/main.cpp": '#include "app/app.h"\n'},
         'converter/main.cpp:1: "app/app.h": app/ is not below converter/'),
        ("converter reaches into the editor", {"converter/sheet.cpp": '#include "display/gr.h"\n'},
         'converter/sheet.cpp:1: "display/gr.h": the converter includes only the pattern library, base '
         'and the machine list'),
        ("converter and a machine's model", {"converter/sheet.cpp": '#include "machine/keyboard.h"\n'},
         'converter/sheet.cpp:1: "machine/keyboard.h": the converter includes only the pattern library, '
         'base and the machine list'),
        ("pattern library under the machine", {"pattern/font.cpp": '#include "machine/machine.h"\n'},
         'pattern/font.cpp:1: "machine/machine.h": machine/ is not below pattern/'),
        ("common code, machine header", {"display/gr.cpp": '#include "machine/pc/speaker.h"\n'},
         "display/gr.cpp:1: \"machine/pc/speaker.h\": common code includes a machine's own header"),
        ("two machines", {"display/pc98/gr_pc98.cpp": '#include "machine/pc/speaker.h"\n'},
         'display/pc98/gr_pc98.cpp:1: "machine/pc/speaker.h": pc is not a folder of the same machine as pc98'),
        ("model reaches up into a host", {"machine/video.cpp": '#include "host/headless/headless.h"\n',
                                          "host/headless/headless.h": ""},
         'machine/video.cpp:1: "host/headless/headless.h": host/ is not below machine/'),
        ("a host calls the editor", {"host/headless/headless.cpp": '#include "editor/pattern.h"\n'},
         'host/headless/headless.cpp:1: "editor/pattern.h": editor/ is not below host/'),
        ("base knows no machine", {"base/chars.h": '#include "machine/video.h"\n', "machine/video.h": ""},
         'base/chars.h:1: "machine/video.h": machine/ is not below base/'),
        ("window library", {"display/gr.cpp": "#include <SDL.h>\n"},
         "display/gr.cpp:1: <SDL.h>: only the window host uses the window libraries"),
        ("missing header", {"editor/block.cpp": '#include "editor/blocks.h"\n'},
         'editor/block.cpp:1: "editor/blocks.h": no such header'),
        ("generated in the build tree", {"host/window/icon.cpp": '#include "icon_rows.h"\n'}, None),
        ("the converter's tests", {"converter/tests/run_test.cpp": '#include "support/run.h"\n'}, None),
        ("outside the program", {"editor/block.cpp": '#include "tests/support/vram.h"\n'},
         'editor/block.cpp:1: "tests/support/vram.h": not a header of the program (include from the '
         'source folder)'),
        ("cycle in one folder", {"display/pointer.h": '#include "display/gr.h"\n',
                                 "display/gr.cpp": '#include "display/pointer.h"\n'},
         "cycle: display/gr -> display/pointer -> display/gr"),
    ]
    failed = 0
    for name, extra, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**base, **extra}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            got = check(root, machines)
        want = [expected] if expected else []
        if got != want:
            failed += 1
            print(f"FAIL {name}: expected {want}, got {got}")
    print(f"include_order self-test: {len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) < 3:
        print(__doc__.strip().split("\n\n")[1])
        return 2
    faults = check(argv[1], parse_machines(argv[2:]))
    for line in faults:
        print(line)
    if faults:
        print(f"{len(faults)} include(s) against the layers (docs/architecture.md has the rule)")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

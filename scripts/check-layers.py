#!/usr/bin/env python3
"""Fails when a folder includes one above it in the layer order.

Reads every `#include` line of the product and framework sources and finds the file it names
as the compiler does: a quoted name beside the including file first, then, like a name in
angle brackets, under the repository root, the include path every target has. So
`"../core/Quarvel2.h"`, `<core/Quarvel2.h>`, `"core/Quarvel2.h"` and a plain `"Foo.h"` each land
in a folder. A file may include its own folder and any folder below it; an include of a folder
above it is reported with the file and line. A name that is no file of the repository
(`<vector>`, `<cairo.h>`) is a system header and not checked; folders not in the order
(tests/, bench/, the VST3 SDK's own) are neither checked nor checked against: the tests and
benchmarks sit on top of everything.
Run from anywhere: `scripts/check-layers.py [repository root]`.
"""

import os
import pathlib
import re
import sys

# The order, lowest first. Inside framework/ its sub-folders have an order of their own,
# and the whole of framework/ sits where "framework" stands in the top-level order.
TOP_ORDER = [
    "metering",   # the meters' DSP: plain data and free functions, needs nothing of ours
    "framework",  # the platform layer: plug-in, graphics, X11 and VST3, knows no product
    "presets",    # parameter indexes, state chunk and preset files over the plug-in layer
    "info",       # the about text and the version check: plug-in layer and settings only
    "core",       # the plug-in class: parameters, processing, state; holds the editor's records
    "controls",   # the product's controls over the graphics layer, acting on the plug-in
    "editor",     # builds the editor from the controls and runs it for the plug-in
    "tools",      # the bitmap generator and the editor picture maker, over all of the above
]
FRAMEWORK_ORDER = [
    "types",     # plain value types (rectangles, colours, mouse and key records), no code
    "plug",      # the host-independent plug-in layer: parameters, hooks, editor delegate
    "graphics",  # the graphics object and control bases, drawing through cairo
    "platform",  # the back ends of the graphics object (X11, headless) and desktop services
    "vst3",      # the host adapter: wraps the plug-in layer and hosts the editor's view
]

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".in"}


def layer(top, sub):
    """The layer's rank, or None for a folder outside the order."""
    if top not in TOP_ORDER:
        return None
    rank = TOP_ORDER.index(top) * (len(FRAMEWORK_ORDER) + 1)
    if top == "framework":
        if sub not in FRAMEWORK_ORDER:
            return None
        rank += FRAMEWORK_ORDER.index(sub) + 1
    return rank


def name(top, sub):
    return f"{top}/{sub}" if top == "framework" else top


def folder(rel):
    """The layer folder of a path relative to the root: its top folder and the sub-folder that
    matters inside framework/ (None for a file directly in a top folder)."""
    return rel.parts[0], rel.parts[1] if len(rel.parts) > 2 else None


def resolve(root, path, quoted, target):
    """The repository file that an include names, relative to the root, or None."""
    places = [path.parent, root] if quoted else [root]
    for place in places:
        # normpath, not resolve(): a root reached through a link stays the prefix of what is found.
        candidate = pathlib.Path(os.path.normpath(place / target))
        if candidate.is_file():
            try:
                return candidate.relative_to(root)
            except ValueError:
                return None
    return None


def main():
    given = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    # Written without "." or "..", so that every include found below it is relative to it.
    root = pathlib.Path(os.path.normpath(pathlib.Path(given).absolute()))
    faults = 0
    paths = sorted(p for top in TOP_ORDER for p in (root / top).rglob("*") if p.suffix in SOURCE_SUFFIXES)
    for path in paths:
        rel = path.relative_to(root)
        top, sub = folder(rel)
        own = layer(top, sub)
        if own is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = resolve(root, path, match.group(1) is not None, match.group(1) or match.group(2))
            if included is None:
                continue
            target = layer(*folder(included))
            if target is not None and target > own:
                print(f"{rel}:{number}: {name(top, sub)} includes {name(*folder(included))}, "
                      f"which is above it: {line.strip()}")
                faults += 1
    if faults:
        print(f"{faults} include(s) against the layer order (see {pathlib.Path(__file__).name})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

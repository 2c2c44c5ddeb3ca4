#!/usr/bin/env python3
"""scripts/check-layers.py on a small tree of its own with a compile_commands.json for it: every
way of writing an include lands in the folder that holds the file the compiler finds, and each
include of a higher layer is named by file and line, however it is written and whatever file
holds it; lower layers and system headers pass."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

# The files the includes can land in. They have no include guard, so that every include of
# one is entered and judged on its own.
HEADERS = [
    "core/Quarvel2.h",
    "metering/MeterChannel.h",
    "metering/sub/Window.h",
    "framework/types/Keys.h",
    "framework/plug/CharacterKey.h",
    "framework/graphics/IControl.h",
    "tests/support/Watchdog.h",
]

# Headers outside the repository, found through -isystem.
SYSTEM_HEADERS = ["cairo.h"]

# (including file, line, whether it goes against the layer order)
CASES = [
    ("metering/MeterBlock.cpp", '#include "../core/Quarvel2.h"', True),
    ("metering/MeterBlock.cpp", "#include <core/Quarvel2.h>", True),
    ("metering/MeterBlock.cpp", '#include "core/Quarvel2.h"', True),
    ("metering/MeterBlock.cpp", '#  include "framework/plug/CharacterKey.h"', True),
    ("metering/MeterBlock.cpp", '#include /* the plug-in */ "../core/Quarvel2.h"', True),
    ("metering/MeterBlock.cpp", "#define QV_PLUG_HEADER <core/Quarvel2.h>", False),
    ("metering/MeterBlock.cpp", "#include QV_PLUG_HEADER", True),
    ("metering/MeterBlock.cpp", '#include "MeterChannel.h"', False),
    ("metering/MeterBlock.cpp", '#include /* same folder */ "MeterChannel.h"', False),
    ("metering/MeterBlock.cpp", '#include "sub/Window.h"', False),
    ("metering/MeterBlock.cpp", '#include "MeterBlock.inl"', False),
    ("metering/MeterBlock.inl", '#include "../core/Quarvel2.h"', True),
    ("metering/MeterBlock.inl", '#include "MeterChannel.h"', False),
    ("metering/sub/Window.hh", "#include <core/Quarvel2.h>", True),
    ("metering/sub/Window.hh", '#include "../MeterChannel.h"', False),
    ("metering/sub/Window.cpp", '#include "../../core/./Quarvel2.h"', True),
    ("metering/sub/Window.cpp", '#include "../MeterChannel.h"', False),
    ("metering/MeterBlock.cpp", "#include <vector>", False),
    ("metering/MeterBlock.cpp", "#include <cairo.h>", False),
    ("metering/MeterBlock.cpp", '#include "../tests/support/Watchdog.h"', False),
    ("metering/MeterBlock.cpp", '#include "framework/Platform.h"', True),
    ("framework/Platform.h", '#include "plug/CharacterKey.h"', True),
    ("framework/Platform.h", '#include "../metering/MeterChannel.h"', False),
    ("framework/types/Keys.cpp", '#include "../plug/CharacterKey.h"', True),
    ("framework/types/Keys.cpp", "#include <framework/graphics/IControl.h>", True),
    ("framework/types/Keys.cpp", '#include "Keys.h"', False),
    ("framework/types/Keys.cpp", '#include "../Platform.h"', False),
    ("framework/plug/CharacterKey.cpp", '#include "../types/Keys.h"', False),
    ("framework/plug/CharacterKey.cpp", '#include "CharacterKey.h"', False),
    ("core/Quarvel2.cpp", "#include <metering/MeterChannel.h>", False),
    ("core/Quarvel2.cpp", '#include "../framework/plug/CharacterKey.h"', False),
]

# The sources that the fixture's build compiles; metering/sub/Window.cpp is left out, as a
# source that this configuration does not build.
COMPILED = ["metering/MeterBlock.cpp", "framework/types/Keys.cpp", "framework/plug/CharacterKey.cpp",
            "core/Quarvel2.cpp"]


def write_tree(root, files):
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)
    system = root.parent / "system"
    for header in SYSTEM_HEADERS:
        system.mkdir(exist_ok=True)
        (system / header).write_text("#pragma once\n")
    build = root / "build"
    build.mkdir()
    # The build's own compiler when CTest runs the test.
    compiler = os.environ.get("CXX") or shutil.which("c++")
    entries = [{"directory": str(build), "file": str(root / source),
                "command": f"{compiler} -I{root} -isystem {system} -std=c++20 -o {source}.o -c {root / source}"}
               for source in COMPILED]
    (build / "compile_commands.json").write_text(json.dumps(entries))
    return build


def run_check(build, root):
    return subprocess.run([sys.executable, str(SCRIPT), str(build), str(root)], capture_output=True, text=True,
                          timeout=120)


class CheckLayers(unittest.TestCase):
    def test_each_include_form_is_judged_by_the_folder_it_lands_in(self):
        sources = {}
        expected = set()
        for source, line, against in CASES:
            lines = sources.setdefault(source, [])
            lines.append(line)
            if against:
                expected.add(f"{source}:{len(lines)}")
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp) / "repo"
            files = {h: "// a header of the fixture\n" for h in HEADERS}
            files.update({s: "\n".join(lines) + "\n" for s, lines in sources.items()})
            result = run_check(write_tree(root, files), root)

        # Each fault is reported as "file:line: ...".
        reported = {line.split(": ", 1)[0] for line in result.stdout.splitlines() if ": " in line}
        for source, lines in sources.items():
            for number, line in enumerate(lines, 1):
                place = f"{source}:{number}"
                with self.subTest(place=place, include=line):
                    self.assertEqual(place in reported, place in expected, result.stdout + result.stderr)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)

    def test_a_tree_in_order_passes_and_a_file_the_compiler_cannot_read_fails(self):
        files = {h: "// a header of the fixture\n" for h in HEADERS}
        files.update({source: "\n".join(line for s, line, against in CASES if s == source and not against) + "\n"
                      for source, _, _ in CASES})
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp) / "repo"
            build = write_tree(root, files)
            passing = run_check(build, root)
            (root / "framework/graphics/Unread.h").write_text('#include "framework/graphics/Missing.h"\n')
            failing = run_check(build, root)
        self.assertEqual((passing.returncode, passing.stdout), (0, ""))
        self.assertEqual(failing.returncode, 1, failing.stdout)
        self.assertIn("framework/graphics/Unread.h", failing.stdout)


if __name__ == "__main__":
    unittest.main()

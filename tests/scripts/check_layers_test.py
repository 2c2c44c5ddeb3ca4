#!/usr/bin/env python3
"""scripts/check-layers.py on a small tree of its own: every way of writing an include lands in
the folder that holds the file, and each include of a higher layer is named by file and line,
however it is written; lower layers and system headers pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

# The files the includes can land in.
HEADERS = [
    "core/Quarvel2.h",
    "metering/MeterChannel.h",
    "metering/sub/Window.h",
    "framework/types/Keys.h",
    "framework/plug/CharacterKey.h",
    "framework/graphics/IControl.h",
    "tests/support/Watchdog.h",
]

# (including file, include line, whether it goes against the layer order)
CASES = [
    ("metering/MeterBlock.cpp", '#include "../core/Quarvel2.h"', True),
    ("metering/MeterBlock.cpp", "#include <core/Quarvel2.h>", True),
    ("metering/MeterBlock.cpp", '#include "core/Quarvel2.h"', True),
    ("metering/MeterBlock.cpp", '#  include "framework/plug/CharacterKey.h"', True),
    ("metering/MeterBlock.cpp", '#include "MeterChannel.h"', False),
    ("metering/MeterBlock.cpp", '#include "sub/Window.h"', False),
    ("metering/sub/Window.cpp", '#include "../../core/./Quarvel2.h"', True),
    ("metering/sub/Window.cpp", '#include "../MeterChannel.h"', False),
    ("metering/MeterBlock.cpp", "#include <vector>", False),
    ("metering/MeterBlock.cpp", "#include <cairo.h>", False),
    ("metering/MeterBlock.cpp", '#include "../tests/support/Watchdog.h"', False),
    ("framework/types/Keys.cpp", '#include "../plug/CharacterKey.h"', True),
    ("framework/types/Keys.cpp", "#include <framework/graphics/IControl.h>", True),
    ("framework/types/Keys.cpp", '#include "Keys.h"', False),
    ("framework/plug/CharacterKey.cpp", '#include "../types/Keys.h"', False),
    ("framework/plug/CharacterKey.cpp", '#include "CharacterKey.h"', False),
    ("core/Quarvel2.cpp", "#include <metering/MeterChannel.h>", False),
    ("core/Quarvel2.cpp", '#include "../framework/plug/CharacterKey.h"', False),
]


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
            root = pathlib.Path(tmp)
            for path, text in [(h, "#pragma once\n") for h in HEADERS] + [
                    (s, "\n".join(lines) + "\n") for s, lines in sources.items()]:
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            result = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True,
                                    timeout=60)

        # Each fault is reported as "file:line: ...".
        reported = {line.split(": ", 1)[0] for line in result.stdout.splitlines() if ": " in line}
        for source, lines in sources.items():
            for number, line in enumerate(lines, 1):
                place = f"{source}:{number}"
                with self.subTest(place=place, include=line):
                    self.assertEqual(place in reported, place in expected, result.stdout)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Fails when a folder includes one above it in the layer order.

The include lists come from the compiler itself: every file of the product and framework
folders is run through the preprocessor (`-E`) with the flags of its compile command in the
build folder's compile_commands.json, and the line markers of the output tell which file
entered which, from what line. So an include is judged by the file the compiler found for it,
whatever its spelling (`"../core/Quarvel2.h"`, `<core/Quarvel2.h>`, a plain `"Foo.h"`, a
comment after `#include`, a macro naming the header) and whatever the including file's suffix
(`.h`, `.hh`, `.inl`, ...). Headers that no translation unit includes, and sources that this
configuration does not build, run on their own with the flags of the nearest translation unit
in the tree (or of a farther one when those do not find its headers), so that none escapes. A file may include its own folder and any folder below it;
an include of a folder above it is reported with the file and line. Files outside the
repository (`<vector>`, `<cairo.h>`) and folders not in the order (tests/, bench/, the VST3
SDK's own) are neither checked nor checked against: the tests and benchmarks sit on top of
everything. A file the preprocessor cannot read fails the check too: what it would have
included is unknown.
Run from anywhere, after CMake has configured the build folder:
`scripts/check-layers.py <build folder> [repository root]`.
"""

import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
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
# A file directly in framework/ belongs to none of these and serves them all, so it ranks
# below types/: it may include only what lies below framework/, and every framework folder may
# include it. Sharing types/' rank instead would let the two include each other.
FRAMEWORK_ORDER = [
    "types",     # plain value types (rectangles, colours, mouse and key records), no code
    "plug",      # the host-independent plug-in layer: parameters, hooks, editor delegate
    "graphics",  # the graphics object and control bases, drawing through cairo
    "platform",  # the back ends of the graphics object (X11, headless) and desktop services
    "vst3",      # the host adapter: wraps the plug-in layer and hosts the editor's view
]

# Files that are run on their own when no compile command names them.
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tcc"}

# A line marker of the preprocessor's output: `# <line> "<file>" <flags>`; flag 1 enters an
# included file, flag 2 returns to the includer.
MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$', re.M)

# Options of a compile command that have nothing to do with preprocessing; the second set
# takes the next argument as its value.
DROPPED = {"-c", "-MD", "-MMD", "-MP"}
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}


def layer(top, sub):
    """The layer's rank, or None for a folder outside the order."""
    if top not in TOP_ORDER:
        return None
    rank = TOP_ORDER.index(top) * (len(FRAMEWORK_ORDER) + 1)
    if top == "framework" and sub is not None:
        if sub not in FRAMEWORK_ORDER:
            return None
        rank += FRAMEWORK_ORDER.index(sub) + 1
    return rank


def name(top, sub):
    return f"{top}/{sub}" if top == "framework" and sub is not None else top


def folder(rel):
    """The layer folder of a path relative to the root: its top folder and the sub-folder that
    matters inside framework/ (None for a file directly in a top folder)."""
    return rel.parts[0], rel.parts[1] if len(rel.parts) > 2 else None


class Tree:
    """The repository: which of its files have a layer, and how to name them."""

    def __init__(self, root):
        self.root = root

    def relative(self, path):
        """The path relative to the root, or None for a file outside it."""
        try:
            return pathlib.Path(path).relative_to(self.root)
        except ValueError:
            return None

    def rank(self, path):
        rel = self.relative(path)
        return None if rel is None or len(rel.parts) < 2 else layer(*folder(rel))

    def layer_name(self, path):
        return name(*folder(self.relative(path)))


def command_arguments(entry):
    """The compile command's arguments as a list, with the file an absolute normal path."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    directory = entry["directory"]
    source = os.path.normpath(os.path.join(directory, entry["file"]))
    return directory, source, list(args)


def preprocess_flags(args, directory, source):
    """The compiler and its options to preprocess a file as the command that compiles `source`
    does: the output, dependency files, `-c` and `source` itself dropped."""
    result = [args[0], "-E", "-w"]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg in DROPPED_WITH_VALUE:
            skip = True
        elif arg not in DROPPED and os.path.normpath(os.path.join(directory, arg)) != source:
            result.append(arg)
    return result


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def includes(output, directory):
    """Every include that the preprocessor carried out, from its output's line markers:
    (the chain of including files, each with the line of its include, the included file)."""
    # Each frame: [file, line of the next output line, offset where that line starts].
    stack = []
    for match in MARKER.finditer(output):
        line, path, flags = int(match.group(1)), unescape(match.group(2)), match.group(3).split()
        if not path.startswith("<"):
            path = os.path.normpath(os.path.join(directory, path))
        if "1" in flags and stack:
            top = stack[-1]
            # The includer stands at its include line where the included file begins.
            top[1] += output.count("\n", top[2], match.start())
            top[2] = match.start()
            yield [(frame[0], frame[1]) for frame in stack], path
            stack.append([path, line, match.end() + 1])
            continue
        if "2" in flags and stack:
            stack.pop()
        if stack:
            stack[-1][:] = [path, line, match.end() + 1]
        else:
            stack.append([path, line, match.end() + 1])


def faults_of(tree, command):
    """The includes against the order that one run of the preprocessor shows, as
    (file, line, included file, files in between), and its error text when it failed (what
    it read before the error is still judged)."""
    directory, args = command
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True, errors="replace")
    found = []
    for chain, included in includes(run.stdout, directory):
        target = tree.rank(included)
        if target is None:
            continue
        # The nearest includer with a layer answers for the include, also when it reaches the
        # file through headers outside the order.
        for depth in range(len(chain) - 1, -1, -1):
            own = tree.rank(chain[depth][0])
            if own is None:
                continue
            if target > own:
                between = tuple(path for path, _ in chain[depth + 1:])
                found.append((chain[depth][0], chain[depth][1], included, between))
            break
    error = None if run.returncode == 0 else run.stderr.strip() or f"{args[0]} ended with {run.returncode}"
    return found, error


def first_readable(tree, commands):
    """The faults that the first of the commands to read its file without error shows; when
    none does, those of the first command and its error."""
    first = None
    for command in commands:
        found, error = faults_of(tree, command)
        if error is None:
            return found, None
        first = first or (found, error)
    return first


def borrowed_commands(flag_sets, path):
    """Commands to preprocess a file that no compile command names: with each set of flags
    in the build, those of the translation units nearest to the file's folder first (a target
    of the same folder knows its include paths), the others in case they do not suffice."""
    folder_of_path = os.path.dirname(path)

    def nearness(sources):
        return max(len(os.path.commonpath([folder_of_path, os.path.dirname(s)])) for s in sources)

    ordered = sorted(flag_sets.items(), key=lambda item: (-nearness(item[1]), min(item[1])))
    # A header or .inl named alone would not be taken for C++ by its suffix.
    language = "c" if path.endswith(".c") else "c++"
    return [(directory, list(flags) + ["-x", language, path]) for (directory, flags), _ in ordered]


def main():
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} <build folder with compile_commands.json> [repository root]")
        return 2
    given = sys.argv[2] if len(sys.argv) > 2 else pathlib.Path(__file__).resolve().parent.parent
    # Written without "." or "..", so that every file the compiler names is compared with it as
    # the compiler wrote it, made absolute and normal.
    root = pathlib.Path(os.path.normpath(pathlib.Path(given).absolute()))
    tree = Tree(root)
    database = pathlib.Path(sys.argv[1]) / "compile_commands.json"
    if not database.is_file():
        print(f"{database} is missing: configure the build folder with CMake first "
              "(CMAKE_EXPORT_COMPILE_COMMANDS)")
        return 2

    # Each file of the order, with the commands to try on it in turn.
    jobs = {}
    compiled = set()
    flag_sets = {}
    for entry in json.loads(database.read_text()):
        directory, source, args = command_arguments(entry)
        compiled.add(source)
        if tree.rank(source) is None:
            continue
        flags = preprocess_flags(args, directory, source)
        jobs.setdefault(source, []).append([(directory, flags + [source])])
        flag_sets.setdefault((directory, tuple(flags)), []).append(source)
    if not flag_sets:
        print(f"{database} compiles no file of {', '.join(TOP_ORDER)}")
        return 2
    for top in TOP_ORDER:
        for path in sorted(str(p) for p in (root / top).rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES):
            if path not in compiled and tree.rank(path) is not None:
                jobs[path] = [borrowed_commands(flag_sets, path)]
    work = [(path, commands) for path, runs in sorted(jobs.items()) for commands in runs]

    faults = {}
    errors = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for (path, _), (found, error) in zip(work, pool.map(lambda job: first_readable(tree, job[1]), work)):
            if error is not None:
                print(f"{tree.relative(path)}: the preprocessor cannot read it, so its includes are "
                      f"unknown:\n{error}")
                errors += 1
            for fault in found:
                faults.setdefault(fault[:3], fault[3])
    for (path, number, included), between in sorted(faults.items()):
        through = f" through {', '.join(str(tree.relative(b) or b) for b in between)}" if between else ""
        print(f"{tree.relative(path)}:{number}: {tree.layer_name(path)} includes {tree.layer_name(included)}, "
              f"which is above it: {tree.relative(included)}{through}")
    if faults or errors:
        print(f"{len(faults)} include(s) against the layer order, {errors} file(s) not read "
              f"(see {pathlib.Path(__file__).name})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

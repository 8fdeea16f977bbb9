#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tool's core in WebAssembly builds libraries in memory under node, each
byte for byte what the native vorur-make builds of the same source: the
sample library, and the sources of tests/web/core (pointed Hebrew with Latin
words, digits and brackets, a slide from a PNG, a CSV file in Windows
Hebrew).

    tests/web/core_test.py build/ci build/web
"""
import pathlib
import re
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent.parent
native, web = (pathlib.Path(a).resolve() for a in sys.argv[1:3])
program = web / "tools" / "web" / "vorur-make-core-test.js"
vorur_make = native / "tools" / "vorur-make"

passed = failed = 0
with tempfile.TemporaryDirectory() as tmp:
    cases = [(root / "data" / "games.toml", native / "data" / "games")]
    for source in sorted((root / "tests" / "web" / "core").iterdir()):
        if source.suffix not in (".toml", ".csv"):
            continue
        out = pathlib.Path(tmp) / source.stem
        subprocess.run([str(vorur_make), "build", str(source), "-o", str(out), "--quiet"],
                       check=True, stderr=subprocess.DEVNULL)
        cases.append((source, out))
    for source, library in cases:
        run = subprocess.run(["node", str(program), str(source), str(library)],
                             capture_output=True, text=True)
        sys.stdout.write(run.stdout)
        counts = re.search(r"^(\d+) passed, (\d+) failed$", run.stdout, re.M)
        if counts:
            passed += int(counts.group(1))
            failed += int(counts.group(2))
        if run.returncode != 0:
            sys.stderr.write(run.stderr[-2000:])
            failed += 0 if counts and int(counts.group(2)) else 1
print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How many runs a second a fuzz target makes: libFuzzer from the target's
seeds with a fixed seed of its own, so that one build makes the same inputs
every time. Each run starts from a fresh copy of the seeds; the figure is the
median of N runs (every run's figure printed beside it), in CPU time, which a
busy machine scatters less than wall time. The default 3,000 inputs are
about the first second and a half of a process, before the folders of the
inputs' files have settled; --runs-each 30000 is about the 15 s a target
fuzzes in CI.

    bench/fuzz_runs.py [--build DIR] [--target program] [--runs-each K] [--runs N]
                       [-- LIBFUZZER-OPTION...]

Options after -- go to libFuzzer as they stand (-entropic=0, -detect_leaks=0,
...); ASAN_OPTIONS is passed on when set (detect_leaks=1 otherwise), so that a
candidate setting can be measured beside the one scripts/fuzz uses.

The fuzz build comes first (cmake --preset fuzz && cmake --build --preset
fuzz). A measurement, not a test: it fails only when it cannot run.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    here = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=str(here / "build" / "fuzz"))
    ap.add_argument("--target", default="program")
    ap.add_argument("--runs-each", type=int, default=3000, help="inputs a run of the target")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("options", nargs="*", help="more libFuzzer options (after --)")
    a = ap.parse_args()
    fuzzer = (Path(a.build) / "tests" / "fuzz" / f"{a.target}_fuzzer").resolve()
    seeds = here / "tests" / "fuzz" / "corpus" / a.target
    dictionary = here / "tests" / "fuzz" / f"{a.target}.dict"
    if not fuzzer.exists() or not seeds.is_dir():
        sys.exit(f"fuzz_runs: no {fuzzer} or no seeds in {seeds}")
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1"))
    rates = []
    for _ in range(a.runs):
        with tempfile.TemporaryDirectory() as tmp:
            corpus = Path(tmp) / "corpus"
            shutil.copytree(seeds, corpus)
            cmd = [str(fuzzer), f"-runs={a.runs_each}", "-seed=1", *a.options, str(corpus)]
            if dictionary.exists():
                cmd.insert(1, f"-dict={dictionary}")
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                                  cwd=tmp)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            if done.returncode != 0:
                sys.exit(f"fuzz_runs: {a.target} ended with status {done.returncode}:\n"
                         + done.stderr.decode(errors="replace")[-2000:])
            rates.append(a.runs_each / max(cpu, 1e-9))
    shown = "  ".join(f"{r:.0f}" for r in rates)
    print(f"{a.target} fuzz target, {a.runs_each} inputs a run, median of {a.runs} runs")
    print(f"{'runs a CPU second':<26} {statistics.median(rates):>10.0f} runs/s     (runs: {shown})")


if __name__ == "__main__":
    main()

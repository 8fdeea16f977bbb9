#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the start of a process goes: vorur --version and a headless run that
shows the title and ends, the window program (vorur-window, which links SDL)
starting and ending at once, beside /bin/true and two empty C programs, one
linked with nothing and one with SDL2 (built here with cc when it and SDL2's
pkg-config are there), with what the dynamic linker reports (LD_DEBUG=statistics)
and the number of shared objects loaded, and vorur handing a window run
over to an empty C program put in vorur-window's place: what the hand-over
itself costs beside the empty program started alone.

    bench/startup.py [--build DIR] [--before DIR] [--runs N] [--smoke]

Wall time of each process, the fastest and the median of N runs, the
processes started in turn (one run of each, then the next run). --before
names another build (the player of before a change) whose programs are
measured beside, in the same runs, the window's too. Then, under
a virtual X server (Xvfb) when it is there, a window's start: exec to the
first frame on the X server and the resident memory a second later, for vorur
(which hands over to vorur-window), vorur-window itself and an empty C program
that opens an SDL window of the same size (960 x 720, the software renderer)
and presents one frame: the floor. The three start in turn, in a new order
each run, so that none always starts while the X server still clears the
window before. A measurement, not a test: it fails only when it cannot run.
"""

import argparse
import importlib.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def wall_ms(rows, runs):
    """Each row's wall times (ms), the rows started in turn, run after run."""
    values = {name: [] for name, _ in rows}
    for _ in range(runs):
        for name, cmd in rows:
            start = time.perf_counter()
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            values[name].append((time.perf_counter() - start) * 1000)
    return values


def hand_over_to(vorur, program, work):
    """A copy of vorur with `program` beside it as its window program."""
    work.mkdir()
    copy = work / "vorur"
    shutil.copy2(vorur, copy)
    shutil.copy2(program, work / "vorur-window")
    return copy


def linker_statistics(cmd):
    env = dict(os.environ, LD_DEBUG="statistics")
    err = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                         text=True).stderr
    def field(name):
        m = re.search(rf"{name}:\s*(\d+)", err)
        return int(m.group(1)) if m else 0
    return field("number of relocations"), field("number of relative relocations")


def objects_loaded(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if "=>" in line or line.strip().startswith("/"))


def window_starts(builds, games, runs, work):
    """Exec to first frame (ms) and resident memory (MiB) of each window, N runs.
    builds: (name suffix, vorur) of each build measured."""
    spec = importlib.util.spec_from_file_location("window_bench",
                                                  Path(__file__).with_name("window.py"))
    w = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(w)
    empty = w.build_empty_window(work)
    options = ["--dir", str(games), "--mute", "--scale", "3", "--renderer", "software"]
    subjects = []
    for suffix, vorur in builds:
        subjects += [(f"vorur (window){suffix}", [str(vorur)] + options),
                     (f"vorur-window{suffix}", [str(vorur.parent / "vorur-window")] + options)]
    if empty:
        subjects.append(("empty SDL window", [str(empty), "960", "720", "software"]))
    got = {name: [] for name, _ in subjects}
    with w.Xvfb() as x:
        env = dict(os.environ, DISPLAY=x.display, VORUR_REPORT_FIRST_FRAME="1",
                   XDG_CONFIG_HOME=str(work / "config"), XDG_STATE_HOME=str(work / "state"))
        for i in range(runs):
            # Each run in another order, so that none is always the one
            # started while the X server still clears the window before.
            for name, cmd in subjects[i % len(subjects):] + subjects[:i % len(subjects)]:
                log = work / "window.log"
                start = time.time_ns() // 1000
                with open(log, "w") as f:
                    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=f)
                try:
                    frame, end = None, time.time() + 10
                    while frame is None and time.time() < end:
                        m = re.search(r"first frame at (\d+)", log.read_text())
                        frame = int(m.group(1)) if m else None
                        time.sleep(0.001)
                    if frame is None:
                        sys.exit(f"startup: {name} showed nothing")
                    time.sleep(1)
                    rss = int(w.status_field(proc.pid, "VmRSS")) / 1024
                finally:
                    proc.terminate()
                    proc.wait()
                got[name].append(((frame - start) / 1000, rss))
    return got


def player(build):
    vorur = next((p for p in (build / "src/host/vorur", build / "src/vorur") if p.exists()), None)
    if vorur is None:
        sys.exit(f"startup: no vorur in {build}")
    return vorur


def main():
    here = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=str(here / "build" / "release"))
    ap.add_argument("--before", help="another build, measured beside")
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--smoke", action="store_true", help="a few runs")
    a = ap.parse_args()
    if a.smoke:
        a.runs = 3
    build = Path(a.build).resolve()
    vorur = player(build)
    games = build / "data/games"
    builds = [("", vorur)]
    if a.before:
        builds.append((", before", player(Path(a.before).resolve())))

    with tempfile.TemporaryDirectory() as tmp:
        rows = [("/bin/true", ["/bin/true"])]
        cc = shutil.which("cc")
        if cc:
            src = Path(tmp) / "empty.c"
            src.write_text("int main(void) { return 0; }\n")
            subprocess.run([cc, "-O2", str(src), "-o", f"{tmp}/empty"], check=True)
            rows.append(("empty C program", [f"{tmp}/empty"]))
            sdl = subprocess.run(["pkg-config", "--libs", "sdl2"], capture_output=True, text=True)
            if sdl.returncode == 0:
                subprocess.run([cc, "-O2", str(src), "-o", f"{tmp}/empty-sdl", "-Wl,--no-as-needed"]
                               + sdl.stdout.split(), check=True)
                rows.append(("empty C program with SDL2", [f"{tmp}/empty-sdl"]))
        for suffix, program in builds:
            rows.append((f"vorur --version{suffix}", [str(program), "--version"]))
            window = program.parent / "vorur-window"
            if window.exists():
                rows.append((f"vorur-window --version{suffix}", [str(window), "--version"]))
            if games.is_dir():
                rows.append((f"vorur: headless title, end{suffix}",
                             [str(program), "--headless", "--dir", str(games), "--keys", ""]))
            if cc and window.exists():
                # The window run's options: a hand-over is decided on them.
                copy = hand_over_to(program, f"{tmp}/empty", Path(tmp) / f"hand-over{len(rows)}")
                rows.append((f"vorur handing over to empty{suffix}",
                             [str(copy), "--mute", "--scale", "3"]))
        print(f"wall time of {a.runs} runs each: fastest, median (ms); shared objects; "
              "relocations (symbol, relative) done at start")
        times = wall_ms(rows, a.runs)
        for name, cmd in rows:
            symbol, relative = linker_statistics(cmd)
            print(f"{name:<40} {min(times[name]):7.2f} {statistics.median(times[name]):7.2f}"
                  f"   {objects_loaded(cmd[0]):3d} objects   {symbol:6d} {relative:6d}")
        if shutil.which("Xvfb") and games.is_dir() and (vorur.parent / "vorur-window").exists():
            got = window_starts(builds, games, a.runs if not a.smoke else 1, Path(tmp))
            print(f"window start, {len(os.sched_getaffinity(0))} cores, load "
                  f"{os.getloadavg()[0]:.1f}: exec to the first frame, median (spread) ms; "
                  "resident MiB")
            for name, runs in got.items():
                ms = [t for t, _ in runs]
                rss = statistics.median(r for _, r in runs)
                print(f"{name:<40} {statistics.median(ms):7.2f} ({min(ms):.2f}-{max(ms):.2f})"
                      f"   {rss:6.2f}")


if __name__ == "__main__":
    main()

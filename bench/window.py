#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the window costs, under a virtual X server (Xvfb), for each way of
drawing side by side.

    bench/window.py [--build DIR] [--games DIR] [--runs N] [--seconds S]
                    [--renderers auto,software,gpu] [--smoke]

For each renderer and run: start to the first frame and to the first
picture, the CPU the process uses (all threads, from /proc/PID/task/*/schedstat,
in nanoseconds) while it waits on the title, in the game list and on a board
with its clock running, key press to the frame that shows it (inside the
program: the key event to the frame presented; and from the moment the key is
sent), resident memory and threads on the board, and the board's idle CPU in a
window filling a 3840 x 2160 screen. Beside them the floor: an empty C program
that opens an SDL window of the same size with the same renderer, presents
one black frame and waits for events (built here with cc and SDL2's
pkg-config), for the figures where it applies. Each figure is the median of N
runs with its spread (the smallest and largest run), the runs printed beside
it. Run it under `taskset -c 0,1` for the two cores of CI.

Needs Xvfb and xdotool. A measurement, not a test: it fails only when it
cannot run.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SCREEN = "3840x2160x24"


def cpu_ns(pid):
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def status_field(pid, name):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split()[1]
    return "0"


class Xvfb:
    def __enter__(self):
        r, w = os.pipe()
        # -noreset: as a desktop's X server, Xvfb does not start afresh (keymaps
        # compiled again) each time its last client leaves, inside the next
        # run's start.
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", SCREEN,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Window:
    """One vorur window, its standard error read for the frame reports."""

    def __init__(self, vorur, games, renderer, display, work, extra=()):
        self.log = work / "vorur.log"
        env = dict(os.environ, DISPLAY=display, VORUR_REPORT_FRAMES="1",
                   XDG_CONFIG_HOME=str(work / "config"), XDG_STATE_HOME=str(work / "state"))
        env.pop("SDL_RENDER_DRIVER", None)
        self.display = display
        self.start_us = time.time_ns() // 1000
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen([vorur, "--dir", str(games), "--mute", "--renderer",
                                          renderer] + list(extra), env=env,
                                         stdout=subprocess.DEVNULL, stderr=log)

    def lines(self):
        return self.log.read_text(errors="replace").splitlines()

    def times(self, what):
        return [int(m.group(1)) for m in
                (re.match(rf"vorur: {what} at (\d+)$", l) for l in self.lines()) if m]

    def wait_for(self, what, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            if self.times(what):
                return True
            time.sleep(0.01)
        return False

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def focus(self):
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vorur"],
                             env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                             text=True, timeout=20).stdout.split()
        if out:
            self.xdotool("windowfocus", "--sync", out[0])

    def keys(self, *names):
        self.xdotool("key", "--delay", "150", *names)

    def idle_percent(self, seconds, settle=1.0):
        time.sleep(settle)  # let the screen settle
        a = cpu_ns(self.proc.pid)
        time.sleep(seconds)
        return (cpu_ns(self.proc.pid) - a) / (seconds * 1e9) * 100

    def key_to_frame(self, key, presses=5):
        """(inside the program, from sending) in ms, medians over the presses."""
        inside, outside = [], []
        for _ in range(presses):
            frames_before = len(self.times("frame"))
            keys_before = len(self.times("key"))
            sent = time.time_ns() // 1000
            self.xdotool("key", key)
            end = time.time() + 2
            while time.time() < end and len(self.times("frame")) <= frames_before:
                time.sleep(0.002)
            frames, keys = self.times("frame"), self.times("key")
            if len(frames) > frames_before and len(keys) > keys_before:
                frame = frames[frames_before]
                inside.append((frame - keys[keys_before]) / 1000)
                outside.append((frame - sent) / 1000)
            time.sleep(0.3)
        return (statistics.median(inside) if inside else float("nan"),
                statistics.median(outside) if outside else float("nan"))

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


# The empty SDL window: the same report line as vorur's first frame.
EMPTY_WINDOW_C = r"""
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
int main(int argc, char** argv) {
  if (argc < 4 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   atoi(argv[1]), atoi(argv[2]), SDL_WINDOW_RESIZABLE);
  if (strcmp(argv[3], "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(
      w, -1, strcmp(argv[3], "software") == 0 ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (w == NULL || r == NULL) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  struct timeval tv;
  gettimeofday(&tv, NULL);
  fprintf(stderr, "vorur: first frame at %lld\n", tv.tv_sec * 1000000LL + tv.tv_usec);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_Quit();
  return 0;
}
"""


def build_empty_window(work):
    """The empty SDL window program, or None without cc or SDL2's pkg-config."""
    cc = subprocess.run(["sh", "-c", "command -v cc"], capture_output=True, text=True).stdout.strip()
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], capture_output=True,
                           text=True)
    if not cc or flags.returncode:
        return None
    src, exe = work / "empty_window.c", work / "empty_window"
    src.write_text(EMPTY_WINDOW_C)
    subprocess.run([cc, "-O2", str(src), "-o", str(exe)] + flags.stdout.split(), check=True)
    return exe


def empty_run(empty, renderer, seconds, display, work):
    """The floor: the empty window's first frame, idle CPU and memory, at scale 3."""
    log = work / "empty.log"
    env = dict(os.environ, DISPLAY=display)
    start_us = time.time_ns() // 1000
    with open(log, "w") as f:
        proc = subprocess.Popen([str(empty), "960", "720", renderer], env=env,
                                stdout=subprocess.DEVNULL, stderr=f)
    try:
        end = time.time() + 10
        frame = None
        while time.time() < end and frame is None:
            m = re.search(r"first frame at (\d+)", log.read_text())
            frame = int(m.group(1)) if m else None
            time.sleep(0.005)
        if frame is None:
            return {}
        time.sleep(1)
        a = cpu_ns(proc.pid)
        time.sleep(seconds)
        idle = (cpu_ns(proc.pid) - a) / (seconds * 1e9) * 100
        return {"first frame (ms)": (frame - start_us) / 1000, "idle: board (%)": idle,
                "idle: title (%)": idle, "idle: game list (%)": idle,
                "resident (MiB)": int(status_field(proc.pid, "VmRSS")) / 1024,
                "threads": int(status_field(proc.pid, "Threads"))}
    finally:
        proc.terminate()
        proc.wait()


def one_run(vorur, games, renderer, seconds, display, work):
    r = {}
    w = Window(vorur, games, renderer, display, work, ["--scale", "3"])
    try:
        if not w.wait_for("first picture"):
            sys.exit("window: the window showed nothing:\n" + "\n".join(w.lines()))
        r["first frame (ms)"] = (w.times("first frame")[0] - w.start_us) / 1000
        r["first picture (ms)"] = (w.times("first picture")[0] - w.start_us) / 1000
        name = [l.split()[-1] for l in w.lines() if l.startswith("vorur: renderer ")]
        r["renderer"] = name[0] if name else "?"
        w.focus()
        r["idle: title (%)"] = w.idle_percent(seconds)
        w.keys("Return", "Return", "Return")
        r["idle: game list (%)"] = w.idle_percent(seconds)
        # The settings with their first choices (3 minutes, flash, 3 x 3).
        w.keys("Return", "Return", "Return", "Return")
        r["idle: board (%)"] = w.idle_percent(seconds, settle=4)  # the board is built
        inside, outside = w.key_to_frame("Right")
        r["key to frame (ms)"] = inside
        r["key sent to frame (ms)"] = outside
        r["resident (MiB)"] = int(status_field(w.proc.pid, "VmRSS")) / 1024
        r["threads"] = int(status_field(w.proc.pid, "Threads"))
    finally:
        w.close()
    w = Window(vorur, games, renderer, display, work, ["--fullscreen"])
    try:
        w.wait_for("first picture")
        w.focus()
        w.keys("Return", "Return", "Return", "Return", "Return", "Return", "Return")
        r["idle: board 3840x2160 (%)"] = w.idle_percent(seconds, settle=4)
        r["resident 3840x2160 (MiB)"] = int(status_field(w.proc.pid, "VmRSS")) / 1024
    finally:
        w.close()
    return r


def main():
    here = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=str(here / "build" / "release"))
    ap.add_argument("--games")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--renderers", default="software,gpu")
    ap.add_argument("--smoke", action="store_true", help="one short run")
    a = ap.parse_args()
    if a.smoke:
        a.runs, a.seconds = 1, 1
    build = Path(a.build).resolve()
    vorur = next((p for p in (build / "src/host/vorur", build / "src/vorur") if p.exists()), None)
    games = Path(a.games) if a.games else build / "data/games"
    for tool in ("Xvfb", "xdotool"):
        if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode:
            sys.exit(f"window: {tool} is not installed")
    if vorur is None or not games.is_dir():
        sys.exit(f"window: no vorur or no games in {build}")

    renderers = a.renderers.split(",")
    results = {r: [] for r in renderers}
    floor = {r: [] for r in renderers}
    load = os.getloadavg()
    with tempfile.TemporaryDirectory() as tmp, Xvfb() as x:
        empty = build_empty_window(Path(tmp))
        for _ in range(a.runs):
            for r in renderers:
                results[r].append(one_run(str(vorur), games, r, a.seconds, x.display, Path(tmp)))
                if empty:
                    floor[r].append(empty_run(empty, r, a.seconds, x.display, Path(tmp)))
    cpus = len(os.sched_getaffinity(0))
    print(f"vorur: {vorur}; Xvfb {SCREEN}; {cpus} cores; load {load[0]:.1f} before, "
          f"{os.getloadavg()[0]:.1f} after; median of {a.runs} runs (spread) [the runs]")
    names = list(results[renderers[0]][0].keys())
    for r in renderers:
        print(f"--renderer {r}{'':<21} {'vorur':>9} {'spread':>15}   {'empty SDL window':>16}")
        for n in names:
            vals = [run[n] for run in results[r]]
            if isinstance(vals[0], str):
                print(f"  {n:<28} {', '.join(sorted(set(vals)))}")
                continue
            d = 3 if n.endswith("(%)") else 2  # a goal of 0.01 % wants the third
            shown = "  ".join(f"{v:.{d}f}" for v in vals)
            base = [run[n] for run in floor[r] if n in run]
            beside = f"{statistics.median(base):9.{d}f}" if base else ""
            spread = f"{min(vals):.{d}f}-{max(vals):.{d}f}"
            print(f"  {n:<28} {statistics.median(vals):9.{d}f} {spread:>15}   {beside:>16}   [{shown}]")


if __name__ == "__main__":
    main()

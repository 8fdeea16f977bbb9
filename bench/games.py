#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole headless games: how many a second one process plays, and what one
game costs as a whole process.

    bench/games.py [--build DIR] [--runs N] [--games K] [--smoke] [--keep DIR]

Makes a library of one numbered game ("q1".."q25" asking for "a1".."a25")
with vorur-make, then finds the keys of a game played to its bingo on a 3 x 3
board by reading the board from screen dumps, one run a turn. The random
generator is seeded from the time of day, so a wait at each game's end that
makes a game and its wait last exactly a day gives every later game the same
board: the multi-game key script repeats the same keys. Figures, each the
median of N runs (every run's figure printed beside it):

  bingo games a second   K games to their bingo in one process (CPU time)
  time-up games a second K games that end by their time limit (CPU time)
  one game process       a direct-mode process that plays one game (wall time)
  title and end          a process that shows the title and ends (wall time)

A measurement, not a test: it fails only when it cannot run.
"""

import argparse
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

DAY_MS = 86_400_000
N = 3  # board size
GAME_KEYS = "Enter Enter Down Enter Enter"  # game 1; 3 minutes; no flashing; 3 x 3
DIRECT_ARGS = ["1", "3", "n", "1"]  # the same in direct mode
ANY_KEY = "ךשמהל - שקמ לכ"  # the prompt of an ending


def text_cells(dump, row):
    return list(dump["text"][row - 1])


def square_text(dump, k):
    column = 10 + 8 * ((k - 1) % N)
    row = (6, 11, 15)[(k - 1) // N]
    return "".join(text_cells(dump, row)[column - 1 : column + 5])


def question(dump):
    line = "".join(text_cells(dump, 24)).strip()
    m = re.fullmatch(r"q(\d+)|(\d+)q", line)
    return int(m.group(1) or m.group(2)) if m else 0


def square_of(dump, q):
    for k in range(1, N * N + 1):
        s = square_text(dump, k).strip()
        if s in (f"a{q}", f"{q}a"):
            return k
    return 0


def at_game_end(dump):
    return dump["mode"] == 4 and "".join(text_cells(dump, 25)[1:15]) == ANY_KEY


def moves(frm, to):
    dc = ((to - 1) % N - (frm - 1) % N) % N
    dr = ((to - 1) // N - (frm - 1) // N) % N
    return " ".join(["Right"] * dc + ["Down"] * dr)


class Vorur:
    def __init__(self, binary, library, work):
        self.binary, self.library, self.work = binary, library, work

    def run(self, keys, args=(), dump=True):
        """Runs to the end of the key script; returns (status, dump or None)."""
        keys_file = self.work / "keys"
        keys_file.write_text(keys)
        out = self.work / "dump.json"
        cmd = [self.binary, "--headless", "--dir", str(self.library), "--keys-file", str(keys_file)]
        if dump:
            cmd += ["--dump", str(out)]
        status = subprocess.run(cmd + list(args), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
        return status, (json.loads(out.read_text()) if dump else None)

    def timed(self, keys, args=()):
        """(wall seconds, CPU seconds) of one run."""
        keys_file = self.work / "timed-keys"
        keys_file.write_text(keys)
        cmd = [self.binary, "--headless", "--dir", str(self.library), "--keys-file",
               str(keys_file)] + list(args)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return wall, cpu


def find_bingo(v, before, args=()):
    """The keys of one game's turns to its bingo, after the keys `before`."""
    turns, cursor = [], 1
    for _ in range(N * N + 1):
        keys = " ".join([before] + turns)
        status, dump = v.run(keys, args)
        if status != 3:
            sys.exit(f"games: vorur ended with status {status}")
        if at_game_end(dump):
            return " ".join(turns)
        q = question(dump)
        k = square_of(dump, q) if q else 0
        if k == 0:
            sys.exit("games: cannot read the board")
        step = moves(cursor, k)
        turns.append((step + " Enter").strip())
        cursor = k
    sys.exit("games: no bingo after every square")


def clock_ms(dump):
    h, m, s = dump["clock"].split(":")
    return (int(h) * 60 + int(m)) * 60_000 + round(float(s) * 1000)


def day_wait(v, game):
    """The wait at a game's end that makes the game and its wait one day."""
    probe = 86_000_000
    keys = f"Enter {GAME_KEYS} dump={v.work}/b1.json {game} wait={probe / 1000:.3f} Enter {GAME_KEYS}"
    status, second = v.run(keys)
    first = json.loads((v.work / "b1.json").read_text())
    period = (clock_ms(second) - clock_ms(first)) % DAY_MS
    return probe + (DAY_MS - period) % DAY_MS


def median_line(name, values, unit, fmt="{:.1f}"):
    shown = "  ".join(fmt.format(x) for x in values)
    print(f"{name:<26} {fmt.format(statistics.median(values)):>10} {unit:<10} (runs: {shown})")


def main():
    here = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=str(here / "build" / "release"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--games", type=int, default=500)
    ap.add_argument("--smoke", action="store_true", help="one run of a few games")
    ap.add_argument("--keep", metavar="DIR",
                    help="leave the library and the key scripts in DIR (for a profiler)")
    a = ap.parse_args()
    if a.smoke:
        a.runs, a.games = 1, 3
    build = Path(a.build).resolve()
    vorur = next((p for p in (build / "src/host/vorur", build / "src/vorur") if p.exists()), None)
    make = build / "tools/vorur-make"
    samples = build / "data/games"
    if vorur is None or not make.exists():
        sys.exit(f"games: no vorur or vorur-make in {build}")

    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        pairs = "\n".join(f'  ["q{k}", "a{k}"],' for k in range(1, 26))
        (work / "src.toml").write_text(
            '[[game]]\nnumber = 1\nname = "numbers"\ndescription = "numbers"\nposition = 1\n'
            f"pairs = [\n{pairs}\n]\n")
        subprocess.run([make, "build", work / "src.toml", "-o", work / "lib"], check=True,
                       stdout=subprocess.DEVNULL)
        v = Vorur(str(vorur), work / "lib", work)

        game = find_bingo(v, f"Enter {GAME_KEYS}")
        wait = day_wait(v, game)
        one = f"{GAME_KEYS} {game} wait={wait / 1000:.3f} Enter"
        # Every game of the script must end in its bingo.
        check = " ".join(f"{GAME_KEYS} {game} dump={work}/end{i}.json wait={wait / 1000:.3f} Enter"
                         for i in range(3))
        v.run("Enter " + check, dump=False)
        for i in range(3):
            if not at_game_end(json.loads((work / f"end{i}.json").read_text())):
                sys.exit(f"games: game {i + 1} of the script did not end in its bingo")
        bingo_script = "Enter " + " ".join([one] * a.games)
        timeup_script = "Enter " + " ".join([f"{GAME_KEYS} wait=181 Enter"] * a.games)
        direct = find_bingo(v, "", DIRECT_ARGS) + " Enter"

        if a.keep:
            keep = Path(a.keep)
            keep.mkdir(parents=True, exist_ok=True)
            subprocess.run(["cp", "-r", str(work / "lib"), str(keep)], check=True)
            (keep / "bingo.keys").write_text(bingo_script)
            (keep / "timeup.keys").write_text(timeup_script)
            (keep / "direct.keys").write_text(direct)
        print(f"{a.games} games a process, median of {a.runs} runs; vorur: {vorur}")
        base = [v.timed("Enter")[1] for _ in range(a.runs)]
        bingo = [a.games / max(v.timed(bingo_script)[1] - b, 1e-9) for b in base]
        timeup = [a.games / max(v.timed(timeup_script)[1] - b, 1e-9) for b in base]
        median_line("bingo games a second", bingo, "games/s", "{:.0f}")
        median_line("time-up games a second", timeup, "games/s", "{:.0f}")
        one_game = [v.timed(direct, DIRECT_ARGS)[0] * 1000 for _ in range(a.runs)]
        median_line("one game process", one_game, "ms", "{:.2f}")
        if samples.is_dir():
            title = [subprocess_wall([str(vorur), "--headless", "--dir", str(samples), "--keys", ""])
                     for _ in range(a.runs)]
            median_line("title and end process", title, "ms", "{:.2f}")


def subprocess_wall(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


if __name__ == "__main__":
    main()

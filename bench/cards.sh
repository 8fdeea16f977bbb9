#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time to make a class set of bingo cards: 30 cards of the sample's 5 x 5 text
# game and of its 5 x 5 picture game, as a PDF and as a folder of PNG
# pictures. Each run is made RUNS times; the script prints the fastest and
# the median wall time of one run (the process's whole life: start, reading
# the library, laying out, writing).
#
#   bench/cards.sh [VORUR_MAKE] [GAMES_DIR] [RUNS]
#
# Defaults: build/release/tools/vorur-make, the sample games of the same
# build, 7 runs. A measurement, not a test: it fails only when it cannot run.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
make="${1:-$here/build/release/tools/vorur-make}"
games="${2:-$(dirname "$(dirname "$make")")/data/games}"
runs="${3:-7}"

[ -x "$make" ] || { echo "cards: no program at $make" >&2; exit 1; }
[ -d "$games" ] || { echo "cards: no games in $games" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line of figures for a set: what, then the fastest and median milliseconds.
measure() {
  local what="$1"
  shift
  local times=()
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" "$work/out.pdf"
    local start end
    start=$(date +%s%N)
    "$make" cards "$games" "$@" --cards 30 --seed 1 >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  printf '%-34s fastest %5d ms   median %5d ms\n' "$what" \
    "$(echo "$sorted" | head -1)" "$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")"
}

echo "30 cards, $runs runs each ($make)"
measure "5 x 5 text game, PDF" 1 -o "$work/out.pdf"
measure "5 x 5 picture game, PDF" 5 -o "$work/out.pdf"
measure "5 x 5 text game, 4 a page, PDF" 1 -o "$work/out.pdf" --per-page 4
measure "5 x 5 text game, PNG pictures" 1 -o "$work/out"
measure "5 x 5 picture game, PNG pictures" 5 -o "$work/out"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost of the window: starts vorur in a virtual X server (Xvfb), reports
# the time from start to the first frame and to the first picture shown, then
# the CPU the process uses (all its threads, from /proc/PID/stat) while it
# waits for a key on the title screen, in the game list and on the board.
#
#   bench/idle_cpu.sh [VORUR] [GAMES_DIR] [SECONDS]
#
# Defaults: build/release/src/vorur, the sample games next to it, 20 seconds
# per screen. Needs Xvfb and xdotool. This is a measurement, not a test: it
# prints figures and fails only when it cannot run.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
vorur="${1:-$here/build/release/src/vorur}"
games="${2:-$(dirname "$(dirname "$vorur")")/data/games}"
seconds="${3:-20}"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 1; }
done
[ -x "$vorur" ] || { echo "idle_cpu: no program at $vorur" >&2; exit 1; }
[ -d "$games" ] || { echo "idle_cpu: no games in $games" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
vorur_pid=""
cleanup() {
  [ -n "$vorur_pid" ] && kill "$vorur_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display: Xvfb writes its number to file descriptor 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_us() { echo $(( $(date +%s%N) / 1000 )); }

start_us="$(now_us)"
VORUR_REPORT_FIRST_FRAME=1 "$vorur" --dir "$games" --scale 3 --mute 2>"$work/vorur.log" &
vorur_pid=$!
for _ in $(seq 200); do grep -q "first picture" "$work/vorur.log" && break; sleep 0.025; done
frame_us="$(sed -n 's/^vorur: first frame at //p' "$work/vorur.log")"
picture_us="$(sed -n 's/^vorur: first picture at //p' "$work/vorur.log")"
[ -n "$picture_us" ] || { echo "idle_cpu: the window showed nothing" >&2; cat "$work/vorur.log" >&2; exit 1; }
window="$(xdotool search --sync --onlyvisible --name '^Vorur' | head -n1)"
xdotool windowfocus --sync "$window"

awk -v s="$start_us" -v f="$frame_us" -v p="$picture_us" 'BEGIN {
  printf "start to first frame:   %6.1f ms\n", (f - s) / 1000
  printf "start to first picture: %6.1f ms\n", (p - s) / 1000 }'

measure() {
  sleep 1  # let the screen settle
  local a b
  a="$(cpu_ticks "$vorur_pid")"
  sleep "$seconds"
  b="$(cpu_ticks "$vorur_pid")"
  awk -v what="$1:" -v t=$((b - a)) -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%-28s %5.2f %% of one core (%d ticks in %s s)\n", what, t * 100 / hz / s, t, s }'
}

measure "title screen, waiting"
xdotool key --delay 100 Return Return Return
measure "game list, waiting"
# The settings dialogs with their first choices (3 minutes, flash, 3 x 3).
xdotool key --delay 100 Return Return Return Return
measure "board, clock running"
echo "threads: $(ls "/proc/$vorur_pid/task" | wc -l), resident: $(awk '/VmRSS/ {print $2, $3}' "/proc/$vorur_pid/status")"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the window takes to end: starts vorur in a virtual X server
# (Xvfb) on the sample games, lets it reach a screen, then sends SIGTERM,
# SIGINT, or the desktop's "close the window", and measures the time from
# that moment to the process's end. Each way is measured on the title, in the
# drive menu and on a board with its clock running.
#
#   bench/end_time.sh [VORUR] [GAMES_DIR] [ROUNDS]
#
# Defaults: build/release/src/vorur, the sample games next to it, 5 rounds.
# Needs Xvfb, xdotool and python3-xlib. This is a measurement, not a test: it
# prints figures (milliseconds, the worst of the rounds and their median) and
# fails only when it cannot run.
set -euo pipefail
# Job control: a background job of a script would otherwise ignore SIGINT.
set -m

here="$(cd "$(dirname "$0")/.." && pwd)"
vorur="${1:-$here/build/release/src/vorur}"
games="${2:-$(dirname "$(dirname "$vorur")")/data/games}"
rounds="${3:-5}"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
xclient="$here/tests/x11/xclient.py"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "end_time: $tool is not installed" >&2; exit 1; }
done
[ -x "$vorur" ] || { echo "end_time: no program at $vorur" >&2; exit 1; }
[ -d "$games" ] || { echo "end_time: no games in $games" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
vorur_pid=""
cleanup() {
  # Only the script itself: bash runs this trap also in a subshell (the
  # watchdog below) that is killed, and that must not end the X server.
  [ "$BASHPID" -eq "$$" ] || return 0
  [ -n "$vorur_pid" ] && kill -KILL "$vorur_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
# Nothing of the user's own settings or state.
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/none" XDG_STATE_HOME="$work/state"

now_ns() { date +%s%N; }

# Starts vorur and brings it to a screen: title, menu or board.
start_at() {
  VORUR_REPORT_FIRST_FRAME=1 "$vorur" --dir "$games" --scale 2 --mute 2>"$work/vorur.log" &
  vorur_pid=$!
  for _ in $(seq 400); do grep -q "first picture" "$work/vorur.log" && break; sleep 0.01; done
  # The window of this very process: a search by name alone may still find
  # the window of the round before, which the X server has not yet let go.
  window=""
  for _ in $(seq 500); do
    window="$(xdotool search --onlyvisible --pid "$vorur_pid" --name '^Vorur' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.01
  done
  [ -n "$window" ] || { echo "end_time: vorur showed no window" >&2; exit 1; }
  case "$1" in
    title) ;;
    menu) xdotool key --window "$window" space ;;
    board) xdotool key --window "$window" space; sleep 0.3
           xdotool key --window "$window" Return; sleep 0.3
           xdotool key --window "$window" space; sleep 0.3
           xdotool key --window "$window" Return Return Return ;;
  esac
  sleep 0.5
}

# Ends it one way; sets `took` to the milliseconds to its end. (Not run in a
# subshell: only the shell that started vorur can wait for it.)
end_by() {
  local t0 t1
  t0="$(now_ns)"
  case "$1" in
    TERM | INT) kill -"$1" "$vorur_pid" ;;
    close) t0="$("$python" "$xclient" close "$window")" ;;
  esac
  # Bounded: a program that has not ended after ten seconds is killed and
  # reported, never waited for.
  (sleep 10 && kill -KILL "$vorur_pid" 2>/dev/null && touch "$work/hung") &
  local watchdog=$!
  local status=0
  wait "$vorur_pid" 2>/dev/null || status=$?
  t1="$(now_ns)"
  kill "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  if [ -e "$work/hung" ]; then
    echo "end_time: vorur did not end within ten seconds of $1 on the $screen" >&2
    vorur_pid=""
    exit 1
  fi
  # Ended by the signal's default action, it would have written nothing.
  [ "$status" -eq 0 ] || echo "end_time: vorur ended with status $status" >&2
  vorur_pid=""
  took=$(( (t1 - t0) / 1000000 ))
}

printf "%-8s %-6s %8s %8s\n" way screen "worst" "median"
for way in TERM INT close; do
  for screen in title menu board; do
    times=()
    for _ in $(seq "$rounds"); do
      start_at "$screen"
      end_by "$way"
      times+=("$took")
    done
    printf "%s\n" "${times[@]}" | sort -n | awk -v w="$way" -v s="$screen" '
      { v[NR] = $1 } END { printf "%-8s %-6s %6d ms %6d ms\n", w, s, v[NR], v[int((NR + 1) / 2)] }'
  done
done

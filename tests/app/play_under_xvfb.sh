#!/usr/bin/env bash
# Starts `vevozer play` on a virtual X display, drives with scripted keys for a few seconds,
# takes a screenshot of its window and finds the car (its red paint) in it.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  [ -n "${CI:-}" ] && { echo "Xvfb or xdotool missing in CI (scripts/setup installs them)"; exit 1; }
  echo "skipped: no Xvfb or xdotool here"; exit 77
fi
tmp=$(mktemp -d)
xvfb=""
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$tmp/display")"
"$exe" --data-dir "$tmp/home" play --size 640x360 --seconds 7 --screenshot "$tmp/window.png" >"$tmp/play.log" 2>&1 &
game=$!
xdotool search --sync --name Vevozer >/dev/null
# Keys go to the window under the pointer (no window manager here).
xdotool mousemove 320 180
sleep 1
xdotool keydown Up
sleep 2.5
xdotool keydown Left
sleep 1.5
xdotool keyup Left keyup Up
wait "$game"
cat "$tmp/play.log"
red=$(python3 "$here/find_red.py" "$tmp/window.png")
echo "car pixels in the window: $red"
[ "$red" -gt 200 ] || { echo "the car was not found in the window"; exit 1; }
speed=$(sed -n 's/.*final speed \([0-9]*\) km\/h.*/\1/p' "$tmp/play.log")
echo "speed at the end: ${speed:-none} km/h"
[ "${speed:-0}" -gt 5 ] || { echo "the scripted keys did not drive the car"; exit 1; }

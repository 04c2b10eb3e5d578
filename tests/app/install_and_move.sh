#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and runs a race from there:
# the moved executable must find its data beside itself.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
exe="$tmp/moved/bin/vevozer"
out=$("$exe" --data-dir "$tmp/home" race --frames "$tmp/frames" --seconds 2 --every 40 --size 320x180 2>&1) || {
  echo "$out"
  if [ -z "${CI:-}" ] && grep -q "cannot render frames" <<<"$out"; then
    # No GL driver on this machine: the headless drive still shows where the data came from.
    out=$("$exe" --data-dir "$tmp/home" drive --image "$tmp/drive.png" 2>&1)
    grep -qi "data assets from $tmp/moved/share/vevozer/data" <<<"$out" && { echo "skipped the race: no GL driver"; exit 77; }
  fi
  echo "the moved install could not run a race"; exit 1; }
echo "$out"
grep -qi "data assets from $tmp/moved/share/vevozer/data" <<<"$out" || { echo "the data did not come from the moved prefix"; exit 1; }
frames=$(ls "$tmp/frames"/frame_*.png | wc -l)
[ "$frames" -ge 2 ] || { echo "no frames written"; exit 1; }
echo "ok: $frames frames from the moved install"

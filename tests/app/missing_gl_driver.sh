#!/usr/bin/env bash
# With no EGL driver to be found, offscreen rendering fails with one clear error line and the
# headless drive still runs.
set -euo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json
set +e
out=$("$exe" --data-dir "$tmp/home" race --frames "$tmp/frames" --seconds 1 --size 160x90 2>&1)
rc=$?
set -e
echo "$out"
[ "$rc" -ne 0 ] || { echo "a race without a GL driver reported success"; exit 1; }
[ "$(grep -c '\[GlRenderer\]' <<<"$out")" -eq 1 ] || { echo "expected exactly one renderer error line"; exit 1; }
grep -q "no OpenGL driver" <<<"$out" || { echo "the error does not say what is missing"; exit 1; }
[ ! -e "$tmp/frames" ] || [ -z "$(ls -A "$tmp/frames")" ] || { echo "frames were written anyway"; exit 1; }
"$exe" --data-dir "$tmp/home" --quiet drive --image "$tmp/drive.png" >/dev/null
[ -s "$tmp/drive.png" ] || { echo "the headless drive did not run"; exit 1; }
echo "ok"

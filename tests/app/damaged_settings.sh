#!/usr/bin/env bash
# A settings.json of 200,000 nested arrays (it overflowed the stack at every start) is moved
# aside as settings.json.corrupt and the game starts and races.
set -euo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 -c 'import sys; sys.stdout.write("{\"Deep\": " + "[" * 200000 + "]" * 200000 + "}")' >"$tmp/settings.json"
cp "$tmp/settings.json" "$tmp/damaged"
out=$(VEVOZER_DATA_DIR="$tmp" "$exe" race --seconds 1 2>&1) || { echo "$out"; echo "the game did not start"; exit 1; }
grep -q "settings.json is damaged" <<<"$out" || { echo "$out"; echo "no line about the damaged settings"; exit 1; }
cmp -s "$tmp/damaged" "$tmp/settings.json.corrupt" || { echo "the damaged file was not kept aside whole"; exit 1; }
echo "ok: the damaged settings were kept aside and the race ran"

#!/usr/bin/env bash
# `vevozer flow` as a player launches the game, headless: a new data folder goes from the intro
# through the save initialisation and the tutorial to the main menu; a launch within 2 minutes
# skips the logo movie; three launches that die before the garage start the next at Low quality.
set -uo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# flow LOG DIR ARGS...: one launch; its exit code is checked.
flow() {
  local log=$1 dir=$2
  shift 2
  timeout 120 "$game" --quiet --data-dir "$dir" flow "$@" >"$log" 2>"$log.err"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "flow $* exited $rc: $(tail -5 "$log") $(tail -5 "$log.err")"
}
states() { sed -n 's/^state: //p' "$1" | tr '\n' ' '; }

flow "$tmp/first.log" "$tmp/home"
[ "$(states "$tmp/first.log")" = "IntroState SaveInitState TutorialState MainMenuState " ] ||
  fail "a new data folder's states: $(states "$tmp/first.log")"
grep -q "intro: the logo movie and the disclaimer played" "$tmp/first.log" || fail "the first launch did not play the clips"
grep -q "tutorial: finished" "$tmp/first.log" || fail "the tutorial race did not finish: $(cat "$tmp/first.log")"
grep -qi "error" "$tmp/first.log.err" && fail "errors on a clean start: $(grep -i error "$tmp/first.log.err")"

flow "$tmp/second.log" "$tmp/home"
grep -q "intro: skipped the logo movie and the disclaimer" "$tmp/second.log" || fail "the second launch played the clips"
grep -q "tutorial:" "$tmp/second.log" && fail "the tutorial was raced twice"
[ "$(states "$tmp/second.log")" = "IntroState SaveInitState TutorialState MainMenuState " ] ||
  fail "the second launch's states: $(states "$tmp/second.log")"

# Three launches that die at the save initialisation, then one that goes on.
for i in 1 2 3; do
  flow "$tmp/dies$i.log" "$tmp/crashes" --until SaveInitState
  grep -q "flow: stopped at SaveInitState" "$tmp/dies$i.log" || fail "launch $i did not stop at SaveInitState"
done
flow "$tmp/fourth.log" "$tmp/crashes"
grep -q "quality: Low" "$tmp/fourth.log" || fail "after three failed launches the quality is $(sed -n 's/^quality: //p' "$tmp/fourth.log")"
grep -q "quality: Low" "$tmp/first.log" && fail "a new device started at Low quality"

[ "$failures" -eq 0 ] || exit 1
echo "ok: intro to main menu, quick relaunch, crash breadcrumbs"

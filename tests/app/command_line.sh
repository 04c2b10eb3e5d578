#!/usr/bin/env bash
# The game's command line as a player types it: options a command does not take, bad numbers
# and names are refused with a non-zero exit and a line saying why; --data-dir is the only
# folder read or written; --quiet keeps information lines off the console but not warnings.
set -uo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The default data folder is under this HOME; nothing may appear there.
export HOME="$tmp/home"
unset XDG_DATA_HOME VEVOZER_DATA_DIR
default="$HOME/.local/share/vevozer"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# refused EXIT "ARGS" "WHAT STDERR/STDOUT SAYS"
refused() {
  local want=$1 args=$2 says=$3 out rc
  # shellcheck disable=SC2086
  out=$(timeout 60 "$exe" --data-dir "$tmp/data" $args 2>&1); rc=$?
  [ "$rc" -eq "$want" ] || fail "'$args' exited $rc, not $want: $out"
  grep -qF -- "$says" <<<"$out" || fail "'$args' did not say \"$says\": $out"
}
refused 2 "play --arena ConcreteRiver --car 22_Muscle" "play does not take --arena (it takes --seconds, --screenshot, --size, --server)"
refused 2 "demo --seconds 3" "demo does not take --seconds"
refused 2 "drive --seconds 3" "drive does not take --seconds"
for bad in -5 abc nan inf 1e9 0 3s; do
  refused 2 "race --seconds=$bad" "--seconds needs a number of seconds above 0 and at most 86400"
done
refused 2 "race --telemetry -1" "--telemetry needs a number of seconds"
refused 2 "race --frames $tmp/frames --every 1e20" "--every needs a whole number from 1 to 1000000"
refused 2 "race --frames $tmp/frames --every 0" "--every needs a whole number"
refused 2 "race --every 5" "--every sets how frames are drawn: it needs --frames DIR"
refused 2 "race --frames $tmp/frames --size 640" "--size needs WIDTHxHEIGHT"
refused 2 "race --frames $tmp/frames --size 9000x10" "--size needs WIDTHxHEIGHT"
refused 2 "race --frames $tmp/frames --look shiny" "--look is models or boxes, not \"shiny\""
refused 2 "race --look boxes" "--look sets how frames are drawn: it needs --frames DIR"
refused 2 "race --seconds" "--seconds needs a value"
refused 2 "race --seconds=" "--seconds needs a value"
refused 2 "race --turbo 1" "unknown option --turbo"
refused 2 "race --seconds 5 --seconds 6" "--seconds is given twice"
refused 2 "race play" "one command at a time"
refused 2 "fly" "unknown command fly"
refused 1 "race --arena Atlantis" "arenas: ShippingYard, ConcreteRiver, Rurozazizi"
refused 1 "race --arena Atlantis" "ConcreteRiver_Freestyle_01 (Storm Drain)"
refused 1 "race --arena Tutorial --car Hovercraft" "cars: 15_Taxi (Metro Cab), 03_Hatch (Pipit)"
head -c 2000000 /dev/zero | tr '\0' '#' >"$tmp/long.txt"
refused 1 "race --script $tmp/long.txt" "a script is at most 1024 KiB"
refused 1 "race --script /dev/zero" "a script is at most 1024 KiB"
refused 1 "drive --image $tmp/no/such/folder/drive.png" "could not be written to $tmp/no/such/folder/drive.png"
touch "$tmp/a-file"
for folder in "$tmp/a-file" "$tmp/a-file/below"; do
  out=$("$exe" --data-dir "$folder" race --seconds 1 2>&1); rc=$?
  [ "$rc" -ne 0 ] || fail "the data folder $folder cannot be written, yet the race ran: $out"
  grep -qF "cannot use the data folder $folder" <<<"$out" || fail "no clear refusal of $folder: $out"
done

# Display names are taken too: the level's and the car's shown names.
out=$("$exe" --data-dir "$tmp/data" race --arena "storm drain" --car Ironhorn --seconds 1 2>/dev/null) || fail "shown names refused: $out"
grep -qF "race: 22_Muscle in ConcreteRiver_Freestyle_01 (ConcreteRiver)" <<<"$out" || fail "shown names not used: $out"

# A damaged settings file in the default folder and one in the chosen folder: only the chosen
# one is read (and moved aside), the default folder stays as it was. --quiet keeps the
# information lines off the console, the error about the damaged file stays.
mkdir -p "$default" "$tmp/chosen"
echo '{"damaged' >"$default/settings.json"
echo '{"damaged' >"$tmp/chosen/settings.json"
echo '{}' >"$tmp/chosen/settings.json.tmp" # a save that never finished: a warning
before=$(cd "$default" && find . -printf '%p %s %T@\n' | sort)
err=$("$exe" --quiet --data-dir "$tmp/chosen" race --seconds 1 2>&1 >"$tmp/race.out"); rc=$?
[ "$rc" -eq 0 ] || fail "the race with --data-dir exited $rc: $err"
after=$(cd "$default" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the default folder changed though --data-dir was given: $before -> $after"
[ ! -e "$tmp/chosen/settings.json" ] || ! grep -q damaged "$tmp/chosen/settings.json" || fail "the chosen folder's damaged settings were not read"
grep -qF "[StoredSettings] settings.json is damaged" <<<"$err" || fail "--quiet dropped the error line: $err"
grep -qF "[warning] [StoredSettings] dropping an unfinished save settings.json.tmp" <<<"$err" || fail "--quiet dropped the warning: $err"
! grep -q "^\[info\]" <<<"$err" || fail "--quiet let information lines through: $(grep -m3 '^\[info\]' <<<"$err")"
grep -qF "race: the tutorial comes first" "$tmp/race.out" || fail "a new data folder did not start with the tutorial"
# The chosen folder's own settings are read back: its tutorial mark is kept.
"$exe" --quiet --data-dir "$tmp/chosen" race --seconds 1 >"$tmp/race2.out" 2>/dev/null || fail "second race failed"
! grep -qF "the tutorial comes first" "$tmp/race2.out" || fail "the chosen folder's stored tutorial mark was not read"
without=$("$exe" --data-dir "$tmp/chosen" race --seconds 1 2>&1 >/dev/null)
grep -q "^\[info\]" <<<"$without" || fail "without --quiet no information line was seen, so the check above proves nothing"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all command lines behaved"

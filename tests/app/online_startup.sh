#!/usr/bin/env bash
# `vevozer race` as a player starts it, against a vevozer-server process: it signs in, registers
# the device, syncs its clock and fetches the discounts; with the server gone it races offline;
# with the server back on the same database it is the same player again. Without --server it runs
# its own server in the data folder; --server off starts none.
set -uo pipefail
game=$1
server=$2
tmp=$(mktemp -d)
pid=""
stop_server() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; pid=""; }
trap 'stop_server; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v python3 >/dev/null || { echo "skipped: no python3 to read the server's database"; exit 77; }

start_server() {
  "$server" --database "sqlite:$tmp/server.db" --port 0 --seed "$tmp/seed.json" >"$tmp/server.log" 2>&1 &
  pid=$!
  url=""
  for _ in $(seq 100); do
    url=$(sed -n 's/.*listening on \(http[^,]*\),.*/\1/p' "$tmp/server.log")
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { cat "$tmp/server.log"; echo "vevozer-server did not start"; exit 1; }
}

# rows DB TABLE: the number of rows in TABLE.
rows() { python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT COUNT(*) FROM ' + sys.argv[2]).fetchone()[0])" "$1" "$2"; }
# users DB: the ids of the users, one a line.
users() { python3 -c "import sqlite3,sys; print('\n'.join(r[0] for r in sqlite3.connect(sys.argv[1]).execute('SELECT object_id FROM users ORDER BY object_id')))" "$1"; }

# race LOG ARGS...: a short headless race; it must finish whatever the server does.
race() {
  local log=$1
  shift
  timeout 120 "$game" --data-dir "$tmp/home" race --seconds 3 "$@" >"$log" 2>&1
  local rc=$?
  [ "$rc" -eq 0 ] || fail "race $* exited $rc: $(tail -5 "$log")"
  grep -q "state hash" "$log" || fail "race $* did not finish: $(tail -5 "$log")"
}

echo '{"records": {"Discount": [{"itemId": "Car_A", "discountPercentage": 20}]}}' >"$tmp/seed.json"
start_server
race "$tmp/online.log" --server "$url"
grep -qF "[Online] playing against $url" "$tmp/online.log" || fail "the game did not take --server $url"
grep -q "New Offset" "$tmp/online.log" || fail "the clock was not synced with the server"
grep -q "apply discount" "$tmp/online.log" || fail "the discounts were not applied"
grep -q "Error fetching discounts" "$tmp/online.log" && fail "the discounts could not be fetched"
[ "$(rows "$tmp/server.db" users)" = 1 ] || fail "no user signed in: $(rows "$tmp/server.db" users) users"
[ "$(rows "$tmp/server.db" devices)" = 1 ] || fail "the device was not registered"
[ "$(rows "$tmp/server.db" installations)" = 1 ] || fail "the installation was not registered"
first=$(users "$tmp/server.db")

stop_server
race "$tmp/offline.log" --server "$url"
grep -q "the server cannot be reached; going on offline" "$tmp/offline.log" || fail "no line said the game went on offline: $(grep -v '^ ' "$tmp/offline.log")"

start_server
race "$tmp/again.log" --server "$url"
grep -q "New Offset" "$tmp/again.log" || fail "the clock was not synced once the server was back"
[ "$(users "$tmp/server.db")" = "$first" ] || fail "the next run is another player: $(users "$tmp/server.db") after $first"
[ "$(rows "$tmp/server.db" devices)" = 1 ] || fail "the device was registered twice"
stop_server

# Its own server, in the data folder, and no server at all.
rm -rf "$tmp/home"
race "$tmp/embedded.log"
grep -q "the embedded server runs on http://127.0.0.1:" "$tmp/embedded.log" || fail "no embedded server started"
[ -f "$tmp/home/server.db" ] && [ "$(rows "$tmp/home/server.db" devices)" = 1 ] || fail "the embedded server has no registered device"
rm -rf "$tmp/home"
race "$tmp/off.log" --server off
[ -e "$tmp/home/server.db" ] && fail "--server off made a server database"
grep -q "\[Online\]" "$tmp/off.log" && fail "--server off went online: $(grep '\[Online\]' "$tmp/off.log")"

[ "$failures" -eq 0 ] || exit 1
echo "ok: signed in, offline, back, embedded and off"

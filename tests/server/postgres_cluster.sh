#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests, in a folder of its own on a loopback port.
#   postgres_cluster.sh start DIR   initdb + pg_ctl start in a new folder under /tmp (readable by
#                                   the cluster's owner); writes DIR/url (a libpq address)
#   postgres_cluster.sh stop DIR    stops it and removes both folders
# Without Debian's PostgreSQL binaries (scripts/setup installs them) "start" writes DIR/skip with
# the reason and succeeds, so the tests that need the cluster skip with that message.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # initdb refuses to run as root: the cluster belongs to the postgres account the package made.
  as_owner=(runuser -u postgres --)
fi

case "$cmd" in
start)
  "$0" stop "$dir"
  mkdir -p "$dir"
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL's initdb and pg_ctl are not installed (scripts/setup installs the postgresql package)" >"$dir/skip"
    cat "$dir/skip"
    exit 0
  fi
  if [ ${#as_owner[@]} -gt 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "running as root and there is no postgres account to own the cluster" >"$dir/skip"
      cat "$dir/skip"
      exit 0
    fi
  fi
  cluster=$(mktemp -d /tmp/vevozer-pg.XXXXXX)
  echo "$cluster" >"$dir/cluster"
  if [ ${#as_owner[@]} -gt 0 ]; then
    chown postgres "$cluster"
  fi
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
  "${as_owner[@]}" "$bindir/initdb" -D "$cluster/data" -U vevozer -A trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log"; exit 1; }
  # fsync off: a test cluster never outlives the machine; the kill tests kill the game's server,
  # never PostgreSQL.
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$cluster' -c fsync=off -c max_connections=300" start \
    >"$dir/pg_ctl.log" 2>&1 || { cat "$dir/pg_ctl.log" "$cluster/server.log" 2>/dev/null; exit 1; }
  echo "postgresql://vevozer@127.0.0.1:$port/postgres" >"$dir/url"
  echo "postgres cluster on 127.0.0.1:$port in $cluster"
  ;;
stop)
  if [ -f "$dir/cluster" ]; then
    cluster=$(cat "$dir/cluster")
    case "$cluster" in
    /tmp/vevozer-pg.*)
      if [ -d "$cluster/data" ] && [ -n "$bindir" ]; then
        "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
      fi
      rm -rf "$cluster"
      ;;
    esac
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac

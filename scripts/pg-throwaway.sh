#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster on loopback for the tests and prints the value of
# ROVIDUD_TEST_PG. Usage: eval "$(scripts/pg-throwaway.sh start [port])"; later:
# scripts/pg-throwaway.sh stop. PostgreSQL refuses to run as root, so it runs as "postgres".
set -euo pipefail
cmd=${1:-start}
port=${2:-55432}
state=/tmp/rovidud-pg-$port
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)
as_pg() { (cd / && runuser -u postgres -- "$@"); }

case "$cmd" in
start)
    if [ -f "$state/data/postmaster.pid" ] && as_pg "$PGBIN/pg_ctl" -D "$state/data" status >/dev/null 2>&1; then
        echo "export ROVIDUD_TEST_PG='User ID=postgres;Data Source=127.0.0.1:$port'"
        exit 0
    fi
    rm -rf "$state"
    mkdir -p "$state"
    chown postgres:postgres "$state"
    as_pg "$PGBIN/initdb" -D "$state/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$state/initdb.log" 2>&1
    as_pg "$PGBIN/pg_ctl" -D "$state/data" -l "$state/server.log" -w -t 60 \
        -o "-p $port -k $state -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
    echo "export ROVIDUD_TEST_PG='User ID=postgres;Data Source=127.0.0.1:$port'"
    ;;
stop)
    if [ -d "$state/data" ]; then
        as_pg "$PGBIN/pg_ctl" -D "$state/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop [port]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: SQLite always, PostgreSQL too.
# The PostgreSQL tests use the server named by ROVIDUD_TEST_PG; when it is not set and this
# runs as root, a throwaway cluster on loopback (port ROVIDUD_TEST_PG_PORT, default 55433) is
# started for the run and stopped after it. Tests run in parallel, one per core
# (CTEST_PARALLEL_LEVEL overrides); arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
if [ -z "${ROVIDUD_TEST_PG:-}" ] && [ "$(id -u)" -eq 0 ]; then
    port=${ROVIDUD_TEST_PG_PORT:-55433}
    eval "$("$root/scripts/pg-throwaway.sh" start "$port")"
    trap '"$root/scripts/pg-throwaway.sh" stop '"$port" EXIT
fi
if [ -z "${ROVIDUD_TEST_PG:-}" ]; then
    echo "ROVIDUD_TEST_PG yok: PostgreSQL testleri atlanacak." >&2
fi
cd "$root/build"
ctest --output-on-failure --timeout 600 -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

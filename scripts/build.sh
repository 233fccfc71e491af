#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info). --configure: configure only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "--configure" ]; then
    exit 0
fi
ninja -C "$root/build"

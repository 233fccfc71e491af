#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test, when missing.
# Without recommended packages: what is needed must be named here (scripts/check-packages.sh
# proves it against what the build found). --list prints the names and installs nothing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config ccache
          qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev qt6-translations-l10n
          libsqlite3-dev libpq-dev libxlsxwriter-dev libcurl4-openssl-dev libssl-dev libcups2-dev cups-daemon libzint-dev
          xvfb xauth fonts-dejavu-core postgresql unzip)
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Eksik paketler var (${missing[*]}); root olarak çalıştırın." >&2
        exit 1
    fi
    echo "Paketler kuruluyor: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

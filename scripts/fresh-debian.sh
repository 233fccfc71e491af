#!/usr/bin/env bash
# Runs the README's test command on a fresh Debian 12: a minimal bookworm made by debootstrap
# in DIR/root, a clean clone of this repository's current branch in it, ./scripts/test.sh run
# there as root under chroot (/proc, /sys and /dev mounted, unmounted again on exit). Prints
# the command's output with the time of each line; the log stays in DIR/test.log.
# Needs root, debootstrap and the network. DIR must be outside the repository.
# Usage: scripts/fresh-debian.sh DIR [MIRROR]
#   ROVIDUD_FRESH_KEEP=1   reuse DIR/root when it exists (else it is made anew)
#   ROVIDUD_TEST_PG_PORT   port of the throwaway PostgreSQL inside (default 55499: the chroot
#                          shares the network of the machine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: $0 DIR [MIRROR]}
mirror=${2:-http://deb.debian.org/debian}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
case "$dir/" in "$root"/*)
    echo "$dir is inside the repository" >&2
    exit 2
    ;;
esac
target=$dir/root
port=${ROVIDUD_TEST_PG_PORT:-55499}

unmount() {
    for m in dev sys proc; do
        if mountpoint -q "$target/$m"; then
            umount -R "$target/$m" || umount -R -l "$target/$m"
        fi
    done
}
trap unmount EXIT

if [ -z "${ROVIDUD_FRESH_KEEP:-}" ] || [ ! -x "$target/bin/bash" ]; then
    unmount
    rm -rf "$target"
    debootstrap --variant=minbase bookworm "$target" "$mirror" >"$dir/debootstrap.log"
    printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s-security bookworm-security main\n' \
        "$mirror" "$mirror" "$mirror" >"$target/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$target/etc/resolv.conf"
mount -t proc proc "$target/proc"
mount -t sysfs sysfs "$target/sys"
mount --rbind /dev "$target/dev"
mount --make-rslave "$target/dev" # unmounting the copy must leave the machine's /dev alone

rm -rf "$target/root/rovidud"
git clone -q --no-local --branch "$(git -C "$root" rev-parse --abbrev-ref HEAD)" "$root" "$target/root/rovidud"
echo "$(date +%T) $(git -C "$target/root/rovidud" log --oneline -1)"
start=$(date +%s)
status=0
chroot "$target" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb ROVIDUD_TEST_PG_PORT="$port" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/rovidud && ./scripts/test.sh' 2>&1 |
    while IFS= read -r line; do printf '%s %s\n' "$(date +%T)" "$line"; done | tee "$dir/test.log" ||
    status=$?
echo "$(date +%T) ./scripts/test.sh: exit $status, $(( $(date +%s) - start )) s"
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its embedded database
# (file mode: DB/MORVANI.db in the program folder, created at the first start).
# Arguments are passed to the program. Without a display the program runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export ROVIDUD_HOME=${ROVIDUD_HOME:-$root/build/home}
mkdir -p "$ROVIDUD_HOME"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Ekran bulunamadı: program sanal ekranda (Xvfb) başlatılıyor."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/src/app/rovidud" "$@"
fi
exec "$root/build/src/app/rovidud" "$@"

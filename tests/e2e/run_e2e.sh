#!/usr/bin/env bash
# Starts a private Xvfb on a free display, runs the end-to-end driver against
# the built program in it, and takes everything down again however it ends.
set -euo pipefail
driver=$1
program=$2

display=""
for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
Xvfb "$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
    # The driver starts the program itself; should the driver die first, the
    # program is ended here by its exact command line.
    pkill -f "^$program\$" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

for _ in $(seq 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { cat "$runtime/xvfb.log" >&2; exit 1; }

# Screenshots of a failed step stay in the working directory for a look.
mkdir -p e2e-shots
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime MIRVALE_PROGRAM=$program \
    MIRVALE_E2E_SHOTS=$PWD/e2e-shots "$driver"

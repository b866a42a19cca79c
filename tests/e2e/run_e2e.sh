#!/usr/bin/env bash
# Runs the end-to-end driver against the built program in an X server of its
# own. xvfb-run finds a free display and ends the server afterwards; the
# program, started by the driver, dies with it should the driver fail first.
#   run_e2e.sh [--wayland] DRIVER PROGRAM
# With --wayland the program runs as a native Wayland client of weston, which
# shows its output as a window in that X server, drawn in software; this
# script ends weston by its id.
set -euo pipefail

if [ "${1:-}" = --in-session ]; then
    platform=$2 driver=$3 program=$4
    if [ "$platform" = wayland ]; then
        socket=mirvale-e2e
        weston --backend=x11-backend.so --use-pixman --socket="$socket" --width=1200 \
            --height=960 --config="$(cd "$(dirname "$0")" && pwd)/weston.ini" \
            >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
        compositor=$!
        trap 'kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true' EXIT
        for _ in $(seq 100); do
            [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
            sleep 0.1
        done
        if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
            echo "weston did not start:" >&2
            cat "$XDG_RUNTIME_DIR/weston.log" >&2
            exit 1
        fi
        export WAYLAND_DISPLAY=$socket
    fi
    QT_QPA_PLATFORM=xcb MIRVALE_PROGRAM=$program MIRVALE_PROGRAM_PLATFORM=$platform "$driver"
    exit
fi

platform=xcb
if [ "${1:-}" = --wayland ]; then
    platform=wayland
    shift
fi
driver=$1
program=$2

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

# Screenshots of a failed step stay in the working directory for a look.
shots=$PWD/e2e-shots-$platform
mkdir -p "$shots"
XDG_RUNTIME_DIR=$runtime MIRVALE_E2E_SHOTS=$shots \
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp" \
    "$0" --in-session "$platform" "$driver" "$program"

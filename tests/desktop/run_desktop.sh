#!/usr/bin/env bash
# Runs the driver in an X server of its own (xvfb-run, which ends it) under
# the openbox window manager, which this script starts and ends by its id.
set -euo pipefail

if [ "${1:-}" != --in-session ]; then
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    screen=${MIRVALE_XVFB_SCREEN:-1280x1024}
    XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 ${screen}x24 -dpi 96 -nolisten tcp" \
        "$0" --in-session "$@"
    exit
fi
shift

openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"

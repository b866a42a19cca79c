#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Runs the end-to-end driver against the built program in an X server of its
# own, which this script starts and ends by its id; the program, started by
# the driver, dies with it should the driver fail first.
#   run_e2e.sh [--wayland | --dark QT_MAJOR] DRIVER PROGRAM [TEST FUNCTION...]
# --wayland: the program runs as a native Wayland client of weston, which
# shows its output as a window in that X server, drawn in software.
# --dark: the program and the driver's twin of its window run under the dark
# theme a desktop gives that Qt version.
# MIRVALE_XFT_DPI sets the density the desktop gives X clients (Xft.dpi; 96 by
# default, 100 %). On Wayland MIRVALE_OUTPUT_SCALE sets weston's output scale
# (1 by default), and the X server's density follows it, so that the twin, an
# X client, lays out as the program does on that output. The screen grows
# with the density, to hold the window as at 100 %.
set -euo pipefail
. "$(dirname "$0")/../support/session.sh"

run=x11
case "${1:-}" in
--wayland)
    run=wayland
    shift
    ;;
--dark)
    run=dark
    case "$2" in
    5) export QT_STYLE_OVERRIDE=adwaita-dark ;;
    6) export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ;;
    *) echo "run_e2e.sh: no dark theme known for Qt $2" >&2; exit 2 ;;
    esac
    shift 2
    ;;
esac
export MIRVALE_E2E_RUN=$run

session_runtime "e2e-$run"
# Screenshots of a failed step stay in the working directory for a look.
export MIRVALE_E2E_SHOTS=$PWD/e2e-shots-$run
mkdir -p "$MIRVALE_E2E_SHOTS"
scale=${MIRVALE_OUTPUT_SCALE:-1}
dpi=${MIRVALE_XFT_DPI:-96}
if [ "$run" = wayland ]; then
    dpi=$((96 * scale))
fi
session_xvfb -screen 0 "$((1280 * dpi / 96))x$((1024 * dpi / 96))x24" -dpi 96 -nolisten tcp
# As a desktop sets it at every density: without it Qt 5 takes the density
# from the screen's size in millimetres, a whole number that makes 96 dpi a
# little more, and follows that fraction.
session_xft_dpi "$dpi"
if [ "$run" = wayland ]; then
    socket=mirvale-e2e
    session_start weston weston --backend=x11-backend.so --use-pixman --socket="$socket" \
        --width=1200 --height=960 --scale="$scale" \
        --config="$(cd "$(dirname "$0")" && pwd)/weston.ini"
    session_wait weston "no socket $socket" test -S "$XDG_RUNTIME_DIR/$socket"
    export WAYLAND_DISPLAY=$socket
fi
QT_QPA_PLATFORM=xcb MIRVALE_PROGRAM=$2 "$1" "${@:3}"

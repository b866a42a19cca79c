#!/usr/bin/env bash
# Runs the screen-reader test in a session bus and an X server of its own,
# with the accessibility bus started in that session. The session bus
# (dbus-run-session) and the X server (xvfb-run) end with this script; the
# bus launcher is ended here by its id, and the driver ends the program it
# starts.
set -euo pipefail

if [ "${1:-}" = --in-session ]; then
    shift
    /usr/libexec/at-spi-bus-launcher >"$XDG_RUNTIME_DIR/at-spi-bus-launcher.log" 2>&1 &
    launcher=$!
    trap 'kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true' EXIT
    # A call to the accessibility bus's name before the launcher owns it
    # would start a second launcher.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q "boolean true" && break
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        /usr/bin/python3 "$(dirname "$0")/tst_accessibility.py" "$@"
    exit
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
# Qt 5 finds the accessibility bus through the address the launcher leaves on
# the root window, which an X server that resets after its first client
# leaves would take away again.
XDG_RUNTIME_DIR=$runtime dbus-run-session -- \
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset" \
    "$0" --in-session "$@"

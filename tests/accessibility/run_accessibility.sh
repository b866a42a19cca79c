#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Runs the screen-reader test in a session bus and an X server of its own,
# with the accessibility bus started in that session. The session bus
# (dbus-run-session) ends with this script; the X server and the bus
# launcher are ended here by their ids, and the driver ends the program it
# starts.
set -euo pipefail
. "$(dirname "$0")/../support/session.sh"

a11y_bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q "boolean true"
}

if [ "${1:-}" = --in-session ]; then
    shift
    # Qt 5 finds the accessibility bus through the address the launcher
    # leaves on the root window, which is why the server starts first and
    # why it must not reset (session_xvfb's never does) when a client leaves.
    session_xvfb -screen 0 1280x1024x24 -dpi 96 -nolisten tcp
    # 100 %, as a desktop sets it.
    session_xft_dpi 96
    session_start at-spi-bus-launcher /usr/libexec/at-spi-bus-launcher
    # A call to the accessibility bus's name before the launcher owns it
    # would start a second launcher.
    session_wait at-spi-bus-launcher "the accessibility bus has no owner" a11y_bus_owned
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        /usr/bin/python3 "$(dirname "$0")/tst_accessibility.py" "$@"
    exit
fi

session_runtime accessibility
dbus-run-session -- "$0" --in-session "$@"

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Runs the driver in an X server of its own under the openbox window
# manager, both of which this script starts and ends by their ids.
#   run_desktop.sh DRIVER [TEST FUNCTION...]
# MIRVALE_XVFB_SCREEN sets the screen's size (1280x1024 by default), and
# MIRVALE_PANEL the height in pixels of a panel along the screen's bottom
# edge, which openbox keeps out of the work area (none by default), and
# MIRVALE_XFT_DPI the density the desktop sets (Xft.dpi; 96 by default, 100 %).
set -euo pipefail
. "$(dirname "$0")/../support/session.sh"

session_runtime desktop
session_xvfb -screen 0 "${MIRVALE_XVFB_SCREEN:-1280x1024}x24" -dpi 96 -nolisten tcp
# Set as a desktop sets it at every density: without it Qt 5 takes the
# density from the screen's size in millimetres, a whole number that makes
# 96 dpi a little more, and follows that fraction.
session_xft_dpi "${MIRVALE_XFT_DPI:-96}"

config=()
if [ -n "${MIRVALE_PANEL:-}" ]; then
    # The system's configuration with the bottom margin set, so that the keys
    # and everything else stay openbox's own.
    rc=$XDG_RUNTIME_DIR/openbox-rc.xml
    sed "/<margins>/,/<\/margins>/s|<bottom>[0-9]*</bottom>|<bottom>$MIRVALE_PANEL</bottom>|" \
        /etc/xdg/openbox/rc.xml >"$rc"
    grep -q "<bottom>$MIRVALE_PANEL</bottom>" "$rc" ||
        { echo "run_desktop.sh: no margins in /etc/xdg/openbox/rc.xml to set" >&2; exit 1; }
    config=(--config-file "$rc")
fi
session_start openbox openbox --sm-disable "${config[@]}"
session_wait openbox "no window manager answers" wmctrl -m
QT_QPA_PLATFORM=xcb "$@"

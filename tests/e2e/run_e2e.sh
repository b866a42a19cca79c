#!/usr/bin/env bash
# Runs the end-to-end driver against the built program in an X server of its
# own. xvfb-run finds a free display and ends the server afterwards; the
# program, started by the driver, dies with it should the driver fail first.
set -euo pipefail
driver=$1
program=$2

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

# Screenshots of a failed step stay in the working directory for a look.
mkdir -p e2e-shots
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb MIRVALE_PROGRAM=$program \
    MIRVALE_E2E_SHOTS=$PWD/e2e-shots \
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp" "$driver"

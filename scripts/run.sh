#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Installs what the build needs, builds Mirvale and starts it, on Qt 5 by
# default; MIRVALE_QT_MAJOR=6 builds and starts it on Qt 6 (in build-qt6/).
set -euo pipefail
cd "$(dirname "$0")/.."

qt=${MIRVALE_QT_MAJOR:-5}
case "$qt" in
5) dir=build ;;
6) dir=build-qt6 ;;
*) echo "run.sh: MIRVALE_QT_MAJOR must be 5 or 6, not '$qt'" >&2; exit 2 ;;
esac
# The Wayland platform plugin too, so that on a Wayland desktop the program
# runs as a native client of the compositor.
scripts/deps.sh build "qt$qt" wayland
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_QT_MAJOR="$qt" \
    -DMIRVALE_BUILD_TESTS=OFF -DMIRVALE_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target mirvale -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    again="xvfb-run -a scripts/run.sh"
    [ -z "${MIRVALE_QT_MAJOR:-}" ] || again="MIRVALE_QT_MAJOR=$qt $again"
    echo "No display to open the window on; run it under Xvfb (package xvfb): $again" >&2
    exit 1
fi
exec "$dir/mirvale" "$@"

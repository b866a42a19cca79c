#!/usr/bin/env bash
# Installs what the build needs, builds Mirvale and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_BUILD_TESTS=OFF \
    -DMIRVALE_BUILD_BENCH=OFF >/dev/null
cmake --build build --target mirvale -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on; run it under Xvfb (package xvfb): xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec build/mirvale "$@"

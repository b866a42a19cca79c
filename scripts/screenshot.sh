#!/usr/bin/env bash
# Remakes docs/screenshot.png: draws a sample picture with the window's own
# tools and saves the window, rendered off screen with the CJK font.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build qt5
cmake -S . -B build-screenshot -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_BUILD_TESTS=OFF \
    -DMIRVALE_BUILD_BENCH=OFF -DMIRVALE_BUILD_SCREENSHOT=ON >/dev/null
cmake --build build-screenshot --target make_screenshot -j"$(nproc)"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime build-screenshot/docs/make_screenshot \
    docs/screenshot.png
echo "wrote docs/screenshot.png"

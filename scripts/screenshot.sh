#!/usr/bin/env bash
# Remakes docs/screenshot.png: draws a sample picture with the window's own
# tools and saves the window, rendered off screen with the CJK font.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON >/dev/null
cmake --build build-test --target make_screenshot -j"$(nproc)"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime build-test/docs/make_screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"

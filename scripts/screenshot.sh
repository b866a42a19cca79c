#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Remakes docs/screenshot.png and docs/screenshot-dark.png: draws a sample
# picture with the window's own tools and saves the window, rendered off
# screen with the CJK font, once as it looks on a light desktop and once
# under the Adwaita-Dark style of a dark one.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build qt5 dark
cmake -S . -B build-screenshot -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_BUILD_TESTS=OFF \
    -DMIRVALE_BUILD_BENCH=OFF -DMIRVALE_BUILD_SCREENSHOT=ON >/dev/null
cmake --build build-screenshot --target make_screenshot -j"$(nproc)"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# Qt 5's offscreen screen claims 100 dpi, which Qt would lay out at 104 %.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime QT_SCALE_FACTOR_ROUNDING_POLICY=Round
build-screenshot/docs/make_screenshot docs/screenshot.png
QT_STYLE_OVERRIDE=adwaita-dark build-screenshot/docs/make_screenshot docs/screenshot-dark.png
echo "wrote docs/screenshot.png and docs/screenshot-dark.png"

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Measures which lines of app/ and canvas/ the unit and widget tests run:
# builds them with GCC's --coverage in build-coverage/ (build-coverage-qt6/
# with MIRVALE_QT_MAJOR=6), runs them, and has gcovr report each file's line
# coverage and the total. A figure to read, not a gate.
#   MIRVALE_COVERAGE_DISPLAY=1   counts the desktop and end-to-end tests too,
#                                which run the program itself in Xvfb
set -euo pipefail
cd "$(dirname "$0")/.."

qt=${MIRVALE_QT_MAJOR:-5}
case "$qt" in
5) dir=build-coverage ;;
6) dir=build-coverage-qt6 ;;
*) echo "coverage.sh: MIRVALE_QT_MAJOR must be 5 or 6, not '$qt'" >&2; exit 2 ;;
esac
# The test set too: configuring the tests looks for the X development files.
scripts/deps.sh build "qt$qt" test coverage
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DMIRVALE_QT_MAJOR="$qt" -DMIRVALE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage >/dev/null
# The tests are chosen by their CTest labels, and the build makes only what
# they run; the package's check, which builds again, is not one of them.
labels=unit
targets=(unit_tests)
if [ "${MIRVALE_COVERAGE_DISPLAY:-0}" = 1 ]; then
    labels='unit|display'
    targets+=(tst_desktop tst_e2e mirvale)
fi
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
# Counts from an earlier run would add up with this one's.
find "$dir" -name '*.gcda' -delete
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L "^($labels)\$"
gcovr --root . --filter 'app/' --filter 'canvas/' "$dir"

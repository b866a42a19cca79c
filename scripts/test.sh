#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Installs what the build and the tests need, then for each Qt version builds
# everything with warnings as errors and runs every test; then builds the
# newest Qt version tested again with the address, leak and undefined-behaviour
# sanitizers and runs what they can find something in: the unit and widget
# tests and the plain end-to-end run (CTest labels "unit" and "sanitize").
#   MIRVALE_QT_VERSIONS="5 6"      the Qt major versions to test (the default)
#   MIRVALE_SKIP_SANITIZERS=1      leaves the sanitizer round out
#   --quick                        the maintainer's loop instead: builds the
#                                  unit and widget tests in build-test/ (Qt 5
#                                  unless it was configured otherwise) and
#                                  runs them with a short model run,
#                                  installing nothing
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

if [ "${1:-}" = --quick ]; then
    if [ -f build-test/CMakeCache.txt ]; then
        cmake -S . -B build-test >/dev/null
    else
        cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON >/dev/null
    fi
    # Only what the unit tests run.
    cmake --build build-test -j"$jobs" --target unit_tests
    MIRVALE_MODEL_SEQUENCES=${MIRVALE_MODEL_SEQUENCES:-6} \
        ctest --test-dir build-test --output-on-failure -j"$jobs" -L unit
    exit
fi
[ $# -eq 0 ] || { echo "test.sh: unknown option '$1' (only --quick is known)" >&2; exit 2; }

versions=${MIRVALE_QT_VERSIONS:-5 6}
sets=(build test wayland dark l10n)
for version in $versions; do
    case "$version" in
    5 | 6) sets+=("qt$version") ;;
    *) echo "test.sh: Qt $version is not one of 5 and 6" >&2; exit 2 ;;
    esac
done
scripts/deps.sh "${sets[@]}"

# Qt 5 keeps the plain directory names; Qt 6 builds beside it.
round() {
    local dir=$1 labels=$2
    shift 2
    echo "== $dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" ${labels:+-L "$labels"}
}

newest=0
for version in $versions; do
    suffix=$([ "$version" = 5 ] || echo "-qt$version")
    round "build-test$suffix" "" -DMIRVALE_QT_MAJOR="$version"
    newest=$((version > newest ? version : newest))
done
# The program's code is the same on both versions; Qt 6's QList keeps its
# entries in one block, which moves as the drawing grows, so a reference kept
# across a change of the drawing dangles there and is found, where Qt 5's
# list, an entry per allocation, would keep it valid. The package, the checks
# of files and the other display runs re-check data and Qt's own plugins, not
# this program's memory, and the benchmarks are not built.
if [ "${MIRVALE_SKIP_SANITIZERS:-0}" != 1 ]; then
    suffix=$([ "$newest" = 5 ] || echo "-qt$newest")
    round "build-sanitize$suffix" '^(unit|sanitize)$' -DMIRVALE_QT_MAJOR="$newest" \
        -DMIRVALE_SANITIZE=ON -DMIRVALE_BUILD_BENCH=OFF
fi

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Builds the benchmarks with optimisation and runs them in full for each Qt
# version: prints each table and writes it, with the date, machine and Qt
# version, to bench/RESULTS-qt5.md and bench/RESULTS-qt6.md. Takes several
# minutes a version; valgrind adds instruction counts. Further arguments go to
# the benchmark (for example --only paint).
#   MIRVALE_QT_VERSIONS="5 6"      the Qt major versions to measure (the default)
set -euo pipefail
cd "$(dirname "$0")/.."

versions=${MIRVALE_QT_VERSIONS:-5 6}
sets=(build bench)
for version in $versions; do
    sets+=("qt$version")
done
scripts/deps.sh "${sets[@]}"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
for version in $versions; do
    dir=build-bench$([ "$version" = 5 ] || echo "-qt$version")
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMIRVALE_QT_MAJOR="$version" \
        -DMIRVALE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$dir" --target mirvale_bench startup_probe -j"$(nproc)"
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime "$dir/bench/mirvale_bench" \
        --probe "$dir/bench/startup_probe" --output "bench/RESULTS-qt$version.md" "$@"
done

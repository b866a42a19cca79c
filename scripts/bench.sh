#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs them in full: prints the
# table and writes it, with the date, machine and Qt version, to
# bench/RESULTS.md. Takes several minutes; valgrind adds instruction counts.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMIRVALE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target mirvale_bench startup_probe -j"$(nproc)"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime build-bench/bench/mirvale_bench \
    --probe build-bench/bench/startup_probe --output bench/RESULTS.md "$@"

#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings
# as errors and runs every test; then builds it all again with the address,
# leak and undefined-behaviour sanitizers and runs every test once more.
# Set MIRVALE_SKIP_SANITIZERS=1 to leave the second round out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

if [ "${MIRVALE_SKIP_SANITIZERS:-0}" != 1 ]; then
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON \
        -DMIRVALE_SANITIZE=ON >/dev/null
    cmake --build build-sanitize -j"$jobs"
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi

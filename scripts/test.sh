#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings
# as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"

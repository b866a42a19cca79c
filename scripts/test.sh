#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Installs what the build and the tests need, then for each Qt version builds
# everything with warnings as errors and runs every test, and builds it all
# again with the address, leak and undefined-behaviour sanitizers and runs
# every test once more.
#   MIRVALE_QT_VERSIONS="5 6"      the Qt major versions to test (the default)
#   MIRVALE_SKIP_SANITIZERS=1      leaves the sanitizer rounds out
set -euo pipefail
cd "$(dirname "$0")/.."

versions=${MIRVALE_QT_VERSIONS:-5 6}
sets=(build test wayland dark l10n)
for version in $versions; do
    case "$version" in
    5 | 6) sets+=("qt$version") ;;
    *) echo "test.sh: Qt $version is not one of 5 and 6" >&2; exit 2 ;;
    esac
done
scripts/deps.sh "${sets[@]}"
jobs=$(nproc)

# Qt 5 keeps the plain directory names; Qt 6 builds beside it.
round() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVALE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

for version in $versions; do
    suffix=$([ "$version" = 5 ] || echo "-qt$version")
    round "build-test$suffix" -DMIRVALE_QT_MAJOR="$version"
    if [ "${MIRVALE_SKIP_SANITIZERS:-0}" != 1 ]; then
        round "build-sanitize$suffix" -DMIRVALE_QT_MAJOR="$version" -DMIRVALE_SANITIZE=ON
    fi
done

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Runs clazy's checks of levels 0 to 2 over the program's own code, as the
# build compiles it (its compile_commands.json), and fails on any finding of
# clazy or of clang's own warnings. The checks left out are named below, each
# with its reason.
#   run_clazy.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$(realpath "$2")

declare -A exceptions=(
    [function-args-by-value]="Qt's own API takes QRect, QPoint and QColor by const reference, and the canvas's functions that hand them on to it do the same"
)

checks=level0,level1,level2
for check in "${!exceptions[@]}"; do
    checks+=",no-$check"
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
clazy-standalone -p "$build" -checks="$checks" -header-filter="^$source/(app|canvas)/" \
    "$source"/app/*.cpp "$source"/canvas/*.cpp >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
    cat "$log"
    echo "FAIL: clazy finds fault with the program's code (exit status $status)" >&2
    exit 1
fi
for check in "${!exceptions[@]}"; do
    echo "left out: $check (${exceptions[$check]})"
done
echo "clazy ($checks): nothing found in $(ls "$source"/app/*.cpp "$source"/canvas/*.cpp | wc -l) files"

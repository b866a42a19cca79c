#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that the given set needs and that are
# not installed yet. Sets: build (compiler, CMake, Qt, CJK font), test (build
# plus Xvfb and the tools the tests drive the window with).
set -euo pipefail

build_packages=(build-essential cmake qtbase5-dev qtbase5-dev-tools fonts-wqy-microhei)
test_packages=(xvfb xauth openbox wmctrl xdotool x11-utils libx11-dev libxfixes-dev imagemagick valgrind desktop-file-utils dpkg-dev file)

wanted=("${build_packages[@]}")
for set in "$@"; do
    case "$set" in
    build) ;;
    test) wanted+=("${test_packages[@]}") ;;
    *) echo "deps.sh: unknown set '$set'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

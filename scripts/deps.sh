#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that the given sets need and that are
# not installed yet. Sets: build (compiler, CMake, Qt 5, CJK font), qt6 (Qt 6
# beside it), test (Xvfb, a window manager and the tools the tests drive the
# window with, and the accessibility bus with its Python client).
set -euo pipefail

build_packages=(build-essential cmake qtbase5-dev qtbase5-dev-tools fonts-wqy-microhei)
qt6_packages=(qt6-base-dev qt6-base-dev-tools libgl-dev)
# Newer Qt 6 releases need it at run time on X11; not every distribution has it.
optional_qt6_packages=(libxcb-cursor0)
test_packages=(xvfb xauth openbox wmctrl xdotool x11-utils libx11-dev libxfixes-dev imagemagick
    valgrind desktop-file-utils dpkg-dev file dbus-daemon dbus-bin at-spi2-core python3-pyatspi)

wanted=("${build_packages[@]}")
for set in "$@"; do
    case "$set" in
    build) ;;
    qt6) wanted+=("${qt6_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}") ;;
    *) echo "deps.sh: unknown set '$set'" >&2; exit 2 ;;
    esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=()
for package in "${wanted[@]}"; do
    installed "$package" || missing+=("$package")
done
optional=()
if [[ " $* " == *" qt6 "* ]]; then
    for package in "${optional_qt6_packages[@]}"; do
        installed "$package" || optional+=("$package")
    done
fi
[ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
for package in "${optional[@]}"; do
    if apt-cache show "$package" >/dev/null 2>&1; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Installs the Debian/Ubuntu packages that the given sets need and that are
# not installed yet. Sets:
#   build    the compiler, CMake and a CJK font
#   qt5 qt6  a Qt version to build with
#   wayland  the Wayland platform plugin of each Qt version given beside it
#            (qt5, qt6); alone it is an error
#   dark     the dark desktop theme of each Qt version given beside it: the
#            Adwaita-Dark style for Qt 5, the GTK platform theme for Qt 6;
#            alone it is an error
#   l10n     Qt's own translations for each Qt version given beside it;
#            alone it is an error
#   test     what the tests drive and read the program with: Xvfb, xrdb for
#            the desktop's density, a window manager, xdotool, the X
#            development files, weston, the accessibility bus with its
#            Python client, the packaging tools and the package's checkers
#            (lintian, appstreamcli, reuse, groff, rsvg-convert), clazy for
#            the check of the code
#   bench    valgrind, for the benchmark's instruction counts
#   coverage gcovr, for the line coverage of the unit and widget tests
set -euo pipefail

declare -A packages=(
    [build]="build-essential cmake fonts-wqy-microhei"
    [qt5]="qtbase5-dev qtbase5-dev-tools"
    [qt6]="qt6-base-dev qt6-base-dev-tools libgl-dev"
    [test]="xvfb xauth x11-utils x11-xserver-utils openbox wmctrl xdotool libx11-dev libxfixes-dev weston dbus-daemon dbus-bin
        at-spi2-core python3-pyatspi desktop-file-utils dpkg-dev file
        lintian appstream reuse groff-base librsvg2-bin hicolor-icon-theme clazy"
    [bench]="valgrind"
    [coverage]="gcovr"
)
# The sets that hold one package for each Qt version given beside them.
declare -A per_qt=(
    [wayland:qt5]=qtwayland5 [wayland:qt6]=qt6-wayland
    [dark:qt5]=adwaita-qt [dark:qt6]=qt6-gtk-platformtheme
    [l10n:qt5]=qttranslations5-l10n [l10n:qt6]=qt6-translations-l10n
)
# Newer Qt 6 releases need it at run time on X11; not every distribution has it.
declare -A optional_packages=([qt6]=libxcb-cursor0)

wanted=()
optional=()
for set in "$@"; do
    case "$set" in
    wayland | dark | l10n)
        [[ " $* " == *" qt5 "* || " $* " == *" qt6 "* ]] ||
            { echo "deps.sh: the set '$set' goes with qt5 or qt6, whose package it installs" >&2; exit 2; }
        for qt in qt5 qt6; do
            [[ " $* " == *" $qt "* ]] && wanted+=("${per_qt[$set:$qt]}")
        done
        ;;
    build | qt5 | qt6 | test | bench | coverage)
        read -r -a listed <<<"${packages[$set]//$'\n'/ }"
        wanted+=("${listed[@]}")
        [ -n "${optional_packages[$set]:-}" ] && optional+=("${optional_packages[$set]}")
        ;;
    *) echo "deps.sh: unknown set '$set'" >&2; exit 2 ;;
    esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=()
for package in "${wanted[@]}"; do
    installed "$package" || missing+=("$package")
done
absent_optional=()
for package in "${optional[@]}"; do
    installed "$package" || absent_optional+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ ${#absent_optional[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
for package in "${absent_optional[@]}"; do
    if apt-cache show "$package" >/dev/null 2>&1; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

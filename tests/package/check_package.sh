#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package from the build tree and checks what it holds, what
# it depends on, that apt could install it here, and that the unpacked
# program starts; that lintian, appstreamcli, desktop-file-validate, groff and
# reuse find nothing wrong with it and with the source tree; that every icon
# size is there and shows what the SVG does; that the program is hardened;
# that the unpacked program finds its icon in the package and gives it to its
# window; that an install from a build that lacks a part copies nothing; and
# that the README's route, from a copy of the source at another path, gives
# the same package bit for bit.
#   check_package.sh BUILD_DIR [QT_MAJOR [SOURCE_DIR]]
set -euo pipefail
. "$(dirname "$0")/../support/session.sh"
build=$1
qt=${2:-5}
source=${3:-$(dirname "$0")/../..}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/mirvale_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }

icon_sizes=(16 22 24 32 48 64 128 256)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
wanted=(./usr/bin/mirvale ./usr/share/applications/mirvale.desktop
    ./usr/share/metainfo/mirvale.metainfo.xml ./usr/share/man/man1/mirvale.1.gz
    ./usr/share/doc/mirvale/copyright ./usr/share/doc/mirvale/changelog.gz
    ./usr/share/icons/hicolor/scalable/apps/mirvale.svg)
for size in "${icon_sizes[@]}"; do
    wanted+=("./usr/share/icons/hicolor/${size}x${size}/apps/mirvale.png")
done
for file in "${wanted[@]}"; do
    grep -qx "$file" <<<"$contents" || fail "$file is missing from the package"
done
if grep -E 'tst_|testsupport|bench' <<<"$contents"; then
    fail "the package holds tests or benchmarks"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 "libqt${qt}widgets${qt}" "libqt${qt}gui${qt}" "libqt${qt}core" libstdc++6; do
    grep -q "$library" <<<"$depends" || fail "Depends names no $library"
done
cjk_fonts="fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk | fonts-arphic-uming"
tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -qxF "$cjk_fonts" \
    || fail "Depends does not name a CJK font as '$cjk_fonts'"

recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
wayland_plugin=$([ "$qt" = 5 ] && echo qtwayland5 || echo "qt$qt-wayland")
translations=$([ "$qt" = 5 ] && echo qttranslations5-l10n || echo "qt$qt-translations-l10n")
for recommended in "$wayland_plugin" "$translations"; do
    tr ',' '\n' <<<"$recommends" | sed 's/^ *//' | grep -qx "$recommended" \
        || fail "Recommends does not name $recommended"
done

apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 \
    || { cat "$scratch/apt.log"; fail "apt could not install the package"; }

# Errors and warnings fail the test, with lintian's report; information does not.
lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$scratch/lintian.log" 2>&1 \
    || { cat "$scratch/lintian.log"; fail "lintian finds fault with the package"; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The version is written once, in the CMake project, which gives it to the
# package; the changelog, the AppStream release and the manual page carry it.
version=$(dpkg-deb -f "$deb" Version)
changelog=$(zcat "$root/usr/share/doc/mirvale/changelog.gz")
[[ $changelog == "mirvale ($version) "* ]] || fail "the changelog's latest entry is not version $version"
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/mirvale.metainfo.xml" \
    || fail "the AppStream metadata has no release $version"
manual=$(zcat "$root/usr/share/man/man1/mirvale.1.gz")
grep -q "^\.TH MIRVALE 1 \"[^\"]*\" \"Mirvale $version\"" <<<"$manual" \
    || fail "the manual page is not of version $version"

desktop_file_report=$(desktop-file-validate "$root/usr/share/applications/mirvale.desktop" 2>&1) \
    || { echo "$desktop_file_report"; fail "desktop-file-validate rejects the desktop entry"; }
[ -z "$desktop_file_report" ] || { echo "$desktop_file_report"; fail "desktop-file-validate warns"; }

# The id stays 'mirvale', the name of the desktop entry and the Wayland app
# id, until the project has a domain of its own; that is the one finding let
# through. The tree is checked whole, so the launchable and icon are too.
appstream_report=$(appstreamcli validate-tree --no-net "$root" 2>&1) || true
if grep -E '^ *[EWI]: ' <<<"$appstream_report" | grep -vE '^ *W: mirvale:[0-9]+: cid-desktopapp-is-not-rdns mirvale$'; then
    echo "$appstream_report"
    fail "appstreamcli finds fault with the installed tree"
fi
grep -q '^ *W: mirvale:[0-9]*: cid-desktopapp-is-not-rdns' <<<"$appstream_report" \
    || { echo "$appstream_report"; fail "appstreamcli did not read the metainfo file"; }

man_report=$(zcat "$root/usr/share/man/man1/mirvale.1.gz" | groff -k -Tutf8 -man -ww -z 2>&1)
[ -z "$man_report" ] || { echo "$man_report"; fail "groff warns about the manual page"; }

# Every size is drawn from the one design that the SVG holds too, so each
# must show the SVG's picture at its size.
svg=$root/usr/share/icons/hicolor/scalable/apps/mirvale.svg
for size in "${icon_sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/mirvale.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "the ${size} px icon is not $size x $size"
    rsvg-convert -w "$size" -h "$size" -o "$scratch/svg-$size.png" "$svg" || fail "the SVG icon does not render"
    python3 "$(dirname "$0")/icons_agree.py" "$png" "$scratch/svg-$size.png" >"$scratch/icons.log" \
        || { cat "$scratch/icons.log"; fail "the ${size} px icon and the SVG show different pictures"; }
done

reuse --root "$source" lint >"$scratch/reuse.log" 2>&1 || { cat "$scratch/reuse.log"; fail "reuse lint fails"; }

# The package is stripped, so the stack protector is read from the unstripped
# program in the build tree: GCC records the options that shaped the code in
# each compilation unit's producer string, where the last of the stack
# protector options is the one in force. The units are those of our sources
# and of the code generated from them, which the debug information names
# relative to the source folder; a sanitizer build links units of the
# sanitizer's own as well.
units=$(readelf --debug-dump=info --dwarf-depth=1 "$build/mirvale" \
    | awk 'function unit() { if (name != "") print name "\t" (protector == "" ? "none" : protector) }
           /DW_TAG_compile_unit/ { unit(); name = protector = "" }
           /DW_AT_producer/ { for (i = 1; i <= NF; ++i) if ($i ~ /^-f(no-)?stack-protector/) protector = $i }
           /DW_AT_name/ { sub(/.*\): /, ""); name = $0 }
           END { unit() }' \
    | grep -E '^\./' || true)
grep -q "/app/main.cpp"$'\t' <<<"$units" || fail "no debug information for the program's units: build with -g"
if grep -vE $'\t''-fstack-protector-(strong|all)$' <<<"$units"; then
    fail "compilation units of the program are built without the stack protector"
fi
echo "stack protector in all $(wc -l <<<"$units") compilation units"
program=$root/usr/bin/mirvale
readelf -hW "$program" | grep -qE 'Type: +DYN' || fail "the program is not position independent"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
readelf -dW "$program" | grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' || fail "the program is not linked with -z now"
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch timeout 3 "$program" \
    >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/run.log"; fail "the unpacked program ended with $status"; }

# The program sets its window icon from the icon theme when it finds its own
# icon there, as an installed copy does. Qt reads a theme only where its
# index.theme is, which the hicolor theme's own package installs; beside that
# alone, the shared data of the unpacked package must give the window the
# icon, and without the package the window must have none: the icon is the
# package's.
theme=$scratch/theme
mkdir -p "$theme/icons/hicolor"
cp /usr/share/icons/hicolor/index.theme "$theme/icons/hicolor/"
# Each look is a subshell, whose exit ends the X server it starts; a look
# that sees no window of the program fails with the program's output, so
# that "no icon" always means a window without one.
window_icon() (
    local name=$1 data=$2 home=$scratch/home-$1 window
    mkdir -p "$home"
    session_runtime "window-icon-$name"
    session_xvfb -screen 0 1280x1024x24 -dpi 96 -nolisten tcp
    session_xft_dpi 96
    HOME=$home XDG_DATA_HOME=$home/.local/share XDG_DATA_DIRS=$data QT_QPA_PLATFORM=xcb \
        "$program" >"$scratch/icon-run-$name.log" 2>&1 &
    session_track program $!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^VeloranMirvale2D" | head -n 1) || true
    [ -n "$window" ] || { cat "$scratch/icon-run-$name.log" >&2; exit 1; }
    xprop -id "$window" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | sort -u || true
)
icons=$(window_icon package "$root/usr/share:$theme") ||
    fail "the installed program showed no window"
echo "window icon from the package: $(tr '\n' ' ' <<<"$icons")"
grep -q "Icon (48 x 48)" <<<"$icons" ||
    { cat "$scratch/icon-run-package.log"; fail "the installed program's window has no icon from the package"; }
icons=$(window_icon bare "$theme") || fail "the program showed no window without the package"
[ -z "$icons" ] || fail "the window has an icon with no icon theme to take it from: $icons"

# The README's route a second time, at another path and a while later: a
# copy of the source, as a clone would be (with the history, and the files'
# times of now), configured and built as scripts/run.sh does, then installed
# and packaged. The package must not depend on where the build folder lies, so
# the second one lies outside its source folder where the first lies inside
# its own, and inside where the first lies outside. A sanitizer build is for
# the tests, not for a package, and is not repeated.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
if [ "$(cache_value MIRVALE_SANITIZE)" = ON ]; then
    echo "package ok: $(basename "$deb") (the build for the sanitizers is not built twice)"
    exit 0
fi
second=$scratch/elsewhere/mirvale
mkdir -p "$second"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard \
        | xargs -0 cp --parents --no-dereference -t "$second" && cp -a .git "$second/")
else
    # A tarball unpacked twice keeps the files' times.
    tar -C "$source" --exclude='./build*' -cf - . | tar -C "$second" -xf -
fi
case "$(realpath --relative-to="$source" "$build")" in
../* | /*) second_build=$second/build ;;
*) second_build=$scratch/elsewhere/build-mirvale ;;
esac
cmake -S "$second" -B "$second_build" -DCMAKE_BUILD_TYPE="$(cache_value CMAKE_BUILD_TYPE)" \
    -DMIRVALE_QT_MAJOR="$qt" -DMIRVALE_BUILD_TESTS=OFF -DMIRVALE_BUILD_BENCH=OFF >"$scratch/second.log" \
    || { cat "$scratch/second.log"; fail "the copy of the source does not configure"; }
cmake --build "$second_build" --target mirvale -j"$(nproc)" >>"$scratch/second.log" 2>&1 \
    || { cat "$scratch/second.log"; fail "the copy of the source does not build"; }
# A build that lacks a part: the install must fail before it copies anything.
manual=$second_build/packaging/mirvale.1.gz
mv "$manual" "$scratch/manual.gz"
if cmake --install "$second_build" --prefix "$scratch/early" >"$scratch/early.log" 2>&1; then
    fail "the install of a build without the manual page succeeds"
fi
[ -z "$(find "$scratch/early" -type f 2>/dev/null)" ] \
    || { find "$scratch/early" -type f; fail "the install of a build without the manual page copies files before it fails"; }
mv "$scratch/manual.gz" "$manual"
cmake --install "$second_build" --prefix "$scratch/installed" >"$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log"; fail "the install after the program's build fails"; }
(cd "$second_build" && cpack -G DEB >"$scratch/cpack-second.log") \
    || { cat "$scratch/cpack-second.log"; fail "the second package is not made"; }
epoch() { sed -n 's/.*set(ENV{SOURCE_DATE_EPOCH} "\(.*\)")/\1/p' "$1/cpack-project.cmake"; }
[ "$(epoch "$build")" = "$(epoch "$second_build")" ] \
    || fail "the build folder has the source's time $(epoch "$build") and the copy $(epoch "$second_build"): build again after a commit"
if ! cmp "$deb" "$second_build/$(basename "$deb")"; then
    # Where they differ: the ar members with their times, the files with
    # theirs, and the program; diffoscope says more where it is installed.
    for package in "$deb" "$second_build/$(basename "$deb")"; do
        echo "$package:"
        ar tv "$package"
        dpkg-deb --fsys-tarfile "$package" | tar -tv --full-time
        dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/bin/mirvale | md5sum
    done
    command -v diffoscope >/dev/null && diffoscope "$deb" "$second_build/$(basename "$deb")" | head -n 200
    fail "the same source at another path gives another package"
fi
echo "package ok: $(basename "$deb"), the same bit for bit from a copy at another path"

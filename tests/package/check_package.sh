#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what it holds, what
# it depends on, that apt could install it here, and that the unpacked
# program starts.
set -euo pipefail
build=$1
qt=${2:-5}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/mirvale_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for wanted in ./usr/bin/mirvale ./usr/share/applications/mirvale.desktop \
    ./usr/share/icons/hicolor/48x48/apps/mirvale.png ./usr/share/icons/hicolor/128x128/apps/mirvale.png; do
    grep -qx "$wanted" <<<"$contents" || fail "$wanted is missing from the package"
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
tr ',' '\n' <<<"$recommends" | sed 's/^ *//' | grep -qx "$wayland_plugin" \
    || fail "Recommends does not name the Wayland platform plugin $wayland_plugin"

apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 \
    || { cat "$scratch/apt.log"; fail "apt could not install the package"; }

dpkg-deb -x "$deb" "$scratch/root"
desktop-file-validate "$scratch/root/usr/share/applications/mirvale.desktop"
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch timeout 3 "$scratch/root/usr/bin/mirvale" \
    >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/run.log"; fail "the unpacked program ended with $status"; }
echo "package ok: $(basename "$deb")"

#!/usr/bin/env bash
# Shows the README's install steps at work in a temporary folder: a Release
# tree configured with -DBUILD_TESTING=OFF, where GoogleTest and Qt Test
# cannot be found, builds the two programs and no test; `cmake --install
# --strip` lays out the programs stripped, the menu entry valid, both manuals
# free of warnings at 80 columns and under mandoc's lint, and the installed
# installer finds its add-ons below its prefix with no display.
# Usage: bash install_test.sh SOURCE_DIR [CMAKE [GENERATOR]]
set -euo pipefail
source=$1
cmake=${2:-cmake}
generator=${3:-Ninja}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" -S "$source" -B "$tmp/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$tmp/configure.log" 2>&1 ||
  fail "configuring without tests failed: $(cat "$tmp/configure.log")"
"$cmake" --build "$tmp/build" -j 4 >"$tmp/build.log" 2>&1 ||
  fail "building without tests failed: $(tail -20 "$tmp/build.log")"
built=$(find "$tmp/build" -type f -perm -u+x \( -name '*_test' -o -name '*_fuzz' \
  -o -name 'installer_*' \) -printf '%f\n')
[ -z "$built" ] || fail "built without tests all the same: $built"
"$cmake" --install "$tmp/build" --prefix "$prefix" --strip >/dev/null

program=$prefix/bin/VESKAInstaller
for file in "$program" "$prefix/bin/plindar" "$prefix/share/man/man1/VESKAInstaller.1" \
            "$prefix/share/man/man1/plindar.1" \
            "$prefix/share/applications/VESKAInstaller.desktop" \
            "$prefix/share/icons/hicolor/scalable/apps/VESKAInstaller.svg"; do
  [ -f "$file" ] || fail "missing $file"
done
for binary in "$program" "$prefix/bin/plindar"; do
  readelf -S "$binary" | grep -q '\.symtab' && fail "$binary is not stripped"
done
[ "$("$prefix/bin/plindar")" = "plindar,1.0a5,export,UTF-8" ] || fail "plindar does not run"

desktop-file-validate "$prefix/share/applications/VESKAInstaller.desktop" ||
  fail "the .desktop file is not valid"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/VESKAInstaller.svg" ||
  fail "the icon is not well-formed"

# The installer's page is plain ASCII and reads in the C locale too; plindar's
# shows the Japanese look-alikes, which need UTF-8, as its own test knows.
for page in VESKAInstaller plindar; do
  manual=$prefix/share/man/man1/$page.1
  locales=(C.UTF-8)
  [ "$page" = plindar ] || locales+=(C)
  for locale in "${locales[@]}"; do
    LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manual" >"$tmp/man.txt" 2>"$tmp/man.err"
    [ -s "$tmp/man.err" ] && fail "$page.1 warns ($locale): $(cat "$tmp/man.err")"
    width=$(LC_ALL=C.UTF-8 wc -L <"$tmp/man.txt")
    [ "$width" -le 80 ] || fail "$page.1 has lines of $width columns ($locale)"
  done
  mandoc -Tlint "$manual" >"$tmp/lint.txt" 2>&1 || true
  [ -s "$tmp/lint.txt" ] && fail "mandoc -Tlint $page.1: $(cat "$tmp/lint.txt")"
done

# The installed program, as an administrator runs it: a HOME of its own,
# no display, the add-ons in share/VESKAInstaller/Installer Item.
item="$prefix/share/VESKAInstaller/Installer Item"
mkdir -p "$item" "$tmp/home"
printf '\004Host\005VESKA' >"$item/_pref"
echo tool >"$item/Tool"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$tmp/home" "$program" "$@"; }
listed=$(run --list)
expected="Installer item folder: $item
  Tool
Destination folder: $tmp/home/Library/Application Support/VESKA/"
[ "$listed" = "$expected" ] || fail "--list printed: $listed"
run --install >/dev/null || fail "--install failed"
[ "$(cat "$tmp/home/Library/Application Support/VESKA/Tool")" = tool ] || fail "Tool not installed"
status=0
run >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "without a display and an argument the status is $status, not 2"
echo "install test: ok"

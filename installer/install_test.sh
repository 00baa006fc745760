#!/usr/bin/env bash
# Shows what `cmake --install --strip` lays out for the installer, in a
# temporary prefix: the program stripped, the menu entry valid, the manual
# free of warnings at 80 columns, and the installed program finding its
# add-ons below its prefix with no display.
# Usage: bash install_test.sh BUILD_DIR [CMAKE]
set -euo pipefail
build=$1
cmake=${2:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" --strip >/dev/null
program=$prefix/bin/VESKAInstaller
for file in "$program" "$prefix/share/man/man1/VESKAInstaller.1" \
            "$prefix/share/applications/VESKAInstaller.desktop" \
            "$prefix/share/icons/hicolor/scalable/apps/VESKAInstaller.svg"; do
  [ -f "$file" ] || fail "missing $file"
done
readelf -S "$program" | grep -q '\.symtab' && fail "$program is not stripped"

desktop-file-validate "$prefix/share/applications/VESKAInstaller.desktop" ||
  fail "the .desktop file is not valid"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/VESKAInstaller.svg" ||
  fail "the icon is not well-formed"

for locale in C.UTF-8 C; do
  LC_ALL=$locale MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/VESKAInstaller.1" \
    >"$tmp/man.txt" 2>"$tmp/man.err"
  [ -s "$tmp/man.err" ] && fail "man page warnings ($locale): $(cat "$tmp/man.err")"
  width=$(LC_ALL=C.UTF-8 wc -L <"$tmp/man.txt")
  [ "$width" -le 80 ] || fail "man page lines of $width columns ($locale)"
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

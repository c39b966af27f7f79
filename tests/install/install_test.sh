#!/usr/bin/env bash
# `make install` into a throwaway prefix (DESTDIR), as a desktop sees it: the menu entry and the
# metainfo pass their validators, every icon size is there, the game started from its menu entry
# finds its art under the prefix (moved elsewhere too) and saves in the user's folders, not the
# prefix's; and removing what was installed leaves nothing behind.
set -u
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
id=io.github.roket.Roket
root="$tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1
check "the install runs" test $? -eq 0
prefix="$root/usr"
check "the binary is in bin/" test -x "$prefix/bin/roket"
check "the art is in share/roket" test -f "$prefix/share/roket/characters/K1.svg" -a -f "$prefix/share/roket/fonts/DejaVuSans-Bold.ttf"

for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || echo "install_test: $tool is missing (scripts/install-deps installs it)"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" >"$tmp/out" 2>&1
check "desktop-file-validate passes the menu entry" test $? -eq 0 -a ! -s "$tmp/out"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/out" 2>&1
check "appstreamcli validate passes the metainfo" test $? -eq 0
check "... without a warning" bash -c "! grep -q '^[WE]:' '$tmp/out'"
check "the metainfo launches the menu entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml"
check "the scalable icon is there" test -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  check "the ${size}x${size} icon is a PNG of that size" python3 -c "
import struct, sys
head = open('$png', 'rb').read(24)
sys.exit(0 if head[:8] == b'\x89PNG\r\n\x1a\n' and struct.unpack('>II', head[16:24]) == ($size, $size) else 1)"
done

# Started as the menu starts it: the entry's Exec line, found on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
play() {  # play PREFIX: the menu entry's command under Xvfb, a few frames, in a fresh home
  rm -rf "$tmp/home" && mkdir -p "$tmp/home"
  # shellcheck disable=SC2086
  env -u ROKET_ASSETS HOME="$tmp/home" PATH="$1/bin:$PATH" SDL_AUDIODRIVER=dummy \
    timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" $exec_line --frames 30 --log info >/dev/null 2>"$tmp/err"
}
if command -v xvfb-run >/dev/null; then
  play "$prefix"
  check "the installed game runs from its menu entry" test $? -eq 0
  check "... with its art from the prefix" grep -qF "art, fonts and sounds from $prefix/share/roket" "$tmp/err"
  check "... every picture found" bash -c "! grep -q 'no such image\|no font found\|no assets folder' '$tmp/err'"
  check "... saving in the user's data folder" test -f "$tmp/home/.local/share/Roket/Roket/roket.db"
  check "... its art cache in the user's cache folder" test -d "$tmp/home/.cache/roket/art-cache"
  # Moved whole to another prefix, it finds its art there: nothing points back at the build.
  mkdir -p "$tmp/elsewhere" && mv "$prefix" "$tmp/elsewhere/usr"
  play "$tmp/elsewhere/usr"
  check "moved to another prefix, the game finds its art there" \
    grep -qF "art, fonts and sounds from $tmp/elsewhere/usr/share/roket" "$tmp/err"
  mv "$tmp/elsewhere/usr" "$prefix"
fi

# Uninstalling is removing what the install wrote (the manifest names it without the DESTDIR):
# nothing else may have appeared in the prefix.
while IFS= read -r f || [ -n "$f" ]; do
  case "$f" in /*) rm -f "$root$f" ;; esac
done <"$build/install_manifest.txt"
left=$(find "$root" -type f)
check "removing the installed files leaves no file in the prefix" test -z "$left"
[ -z "$left" ] || echo "left: $left"

# `make package`: the Debian package holds the same files under /usr, names the libraries it
# needs, and unpacked anywhere the game in it finds its own art.
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$tmp/package" --config CPackConfig.cmake) >"$tmp/cpack.log" 2>&1
  check "make package builds a Debian package" test $? -eq 0
  deb=$(ls "$tmp"/package/roket_*.deb 2>/dev/null | head -1)
  if [ -n "$deb" ]; then
    dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/contents"
    for f in ./usr/bin/roket ./usr/share/roket/characters/K1.svg ./usr/share/applications/$id.desktop \
             ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/$id.png; do
      check "the package holds $f" grep -qxF "$f" "$tmp/contents"
    done
    check "the package holds nothing outside /usr" bash -c "! grep -v '^\./usr/\|^\./\$' '$tmp/contents'"
    check "the package names the libraries it needs" bash -c "dpkg-deb -f '$deb' Depends | grep -q libsdl2-2.0-0"
    dpkg-deb -x "$deb" "$tmp/unpacked"
    if command -v xvfb-run >/dev/null; then
      play "$tmp/unpacked/usr"
      check "the packaged game finds its art where it was unpacked" \
        grep -qF "art, fonts and sounds from $tmp/unpacked/usr/share/roket" "$tmp/err"
    fi
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

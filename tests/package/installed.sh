#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root and plays the installed game there, headless:
# it finds its content beside itself and clears level 1 from that level's replay. Also checks
# that the program's version is the package's and that the desktop entry is valid.
# tests/package/installed.sh FILE.deb
set -euo pipefail
deb="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
fail() { echo "installed: FAILED: $*" >&2; exit 1; }

version="$(dpkg-deb -f "$deb" Version)"
printed="$("$usr/bin/knockball" --version)"
[ "$printed" = "knockball $version" ] || fail "--version prints '$printed', the package is $version"

desktop-file-validate "$usr/share/applications/knockball.desktop"
for size in 48 64 128 256 512; do
  [ -s "$usr/share/icons/hicolor/${size}x$size/apps/knockball.png" ] || fail "no ${size}px icon"
done
[ -s "$usr/share/doc/knockball/copyright" ] || fail "no copyright file"

# Run from elsewhere, so that nothing is found through the current folder.
result="$(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$usr/bin/knockball" \
  --headless --level 1 --replay "$usr/share/knockball/content/replays/level01.replay" \
  --save-dir "$scratch/save")" || fail "level 1 from its replay: $result"
case "$result" in
  "level 1: complete in "*) ;;
  *) fail "level 1 from its replay: $result" ;;
esac
echo "installed: knockball $version from the package: $result"
echo "1 passed, 0 failed"

#!/bin/sh
# Every map saved through real Tiled (its own reading and writing, headless), level 1's first
# turret placed from the project's template, still loads and clears in the game:
# tiled_round_trip.sh GAME CONTENT TEMPLATE_MAP WORK_DIR. Exits 77 (skipped) without Tiled.
set -eu
game="$1" content="$2" template_map="$3" work="$4"
command -v tiled >/dev/null || { echo "tiled is not installed (scripts/setup installs it)"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
cp -r "$content" "$work/content"
cp "$template_map" "$work/content/levels/level01.tmj"
for map in "$work"/content/levels/*.tmj; do
  tiled --export-map json "$map" "$map.saved" 2>"$work/tiled.log" || { cat "$work/tiled.log"; exit 1; }
  mv "$map.saved" "$map"
done
# Tiled writes the path with its slashes escaped: ..\/templates\/Turret.tj
grep -q '"template": *"[^"]*Turret.tj"' "$work/content/levels/level01.tmj" ||
  { echo "Tiled did not keep the template instance"; exit 1; }
"$game" --check-content --scene "$work/content/scene.json" >/dev/null
for level in 1 12 20; do
  "$game" --headless --scene "$work/content/scene.json" --level "$level" \
    --replay "$content/replays/level$(printf %02d "$level").replay"
done

#!/bin/sh
# Solves levels with knockball-solve and plays each replay it wrote in the game, as a player's
# --replay does: solve_and_play.sh GAME SOLVER SCENE OUT_DIR LEVEL...
set -eu
game="$1" solver="$2" scene="$3" out="$4"
shift 4
mkdir -p "$out"
for level in "$@"; do
  "$solver" "$level" "$out/level$level.replay" 40 "$scene"
  "$game" --headless --scene "$scene" --level "$level" --replay "$out/level$level.replay"
done

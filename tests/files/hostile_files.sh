#!/usr/bin/env bash
# The game's files as a hostile or unlucky user leaves them: every file it reads that is not a
# regular file of a sane size is refused at once in one line naming it (a save so refused stays
# where it is), and every write that fails (a full disk: /dev/full) says so in one line naming
# the file and the reason, with exit 1.
# tests/files/hostile_files.sh KNOCKBALL SCENE
set -euo pipefail
game="$1"
scene="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0

# expect CODE PATTERN ARGS...: runs the game (10 s at most: nothing may wait on a file), and
# checks its exit code and that stderr is one line matching PATTERN, with no raw escape in it.
expect() {
  local code="$1" pattern="$2" got=0
  shift 2
  timeout 10 "$game" "$@" >"$scratch/out" 2>"$scratch/err" || got=$?
  local lines
  lines="$(wc -l <"$scratch/err")"
  if [ "$got" != "$code" ] || [ "$lines" != 1 ] || ! grep -qE -- "$pattern" "$scratch/err" ||
    LC_ALL=C grep -q $'\x1b' "$scratch/err" || [ "$(wc -c <"$scratch/err")" -gt 400 ]; then
    echo "FAILED: knockball $* (exit $got, wanted $code; stderr ${lines} lines, wanted /$pattern/):"
    head -c 600 "$scratch/err"
    failures=$((failures + 1))
  fi
}
headless=(--headless --scene "$scene")

# Reading: files that are not regular, endless, huge, or cut short.
mkfifo "$scratch/fifo"
expect 2 "fifo: the session recording is a FIFO, not a regular file" "${headless[@]}" \
  --play-session "$scratch/fifo"
expect 2 "/dev/zero: the session recording is a character device" "${headless[@]}" \
  --play-session /dev/zero
expect 2 "expected a file name" "${headless[@]}" --play-session ''
expect 2 "fifo: the scene file is a FIFO, not a regular file" --headless --scene "$scratch/fifo"
# The scene's compact form, cut short or not a regular file.
"$game" --compact-scene "$scratch/whole.compact" --scene "$scene" >/dev/null
head -c 5000 "$scratch/whole.compact" >"$scratch/cut.compact"
expect 2 "cut.compact: at byte [0-9]+: (the file ends early|a count larger than the file)" \
  --headless --scene "$scratch/cut.compact"
mkfifo "$scratch/fifo.compact"
expect 2 "fifo.compact: the scene file is a FIFO, not a regular file" --headless --scene \
  "$scratch/fifo.compact"
printf 'knockball-session 1\n\x1b]0;owned\x07frame 1\n' >"$scratch/escape.session"
expect 2 'escape.session: line 2: .*\\x1b' "${headless[@]}" --play-session "$scratch/escape.session"
{ printf 'knockball-session 1\nframe '; head -c 10000000 /dev/zero | tr '\0' 9; printf 'x\n'; } \
  >"$scratch/long.session"
expect 2 "long.session: line 2: '9{80}\.\.\.' is not a finite number" "${headless[@]}" \
  --play-session "$scratch/long.session"
# A recording cut inside its last line, as a killed game leaves it, plays up to the line before.
"$game" "${headless[@]}" --frames 90 --record-session "$scratch/whole.session" >/dev/null
head -c -4 "$scratch/whole.session" >"$scratch/cut.session"
expect 0 "cut.session: line [0-9]+ is cut short" "${headless[@]}" \
  --play-session "$scratch/cut.session"
grep -q "all equal" "$scratch/out" || { echo "FAILED: the cut recording: $(cat "$scratch/out")"; failures=$((failures + 1)); }

# save.dat that is not a save to read: refused, left as it is, and the game plays on.
for kind in fifo zero sparse; do
  dir="$scratch/save-$kind"
  mkdir "$dir"
  case "$kind" in
    fifo) mkfifo "$dir/save.dat" ;;
    zero) ln -s /dev/zero "$dir/save.dat" ;;
    sparse) truncate -s 2G "$dir/save.dat" ;;
  esac
  before="$(stat -c '%F %s' "$dir/save.dat")"
  expect 0 "save-$kind/save.dat (is a FIFO|is a character device|is larger than)" \
    "${headless[@]}" --frames 5 --save-dir "$dir"
  [ "$(stat -c '%F %s' "$dir/save.dat")" = "$before" ] ||
    { echo "FAILED: save.dat ($kind) was not left as it was"; failures=$((failures + 1)); }
done

# Writing onto a full disk, or where no file can be made.
expect 1 "/dev/full: cannot write: No space left on device" "${headless[@]}" --frames 5 \
  --screenshot /dev/full
expect 1 "/dev/full: cannot write: No space left on device" --sprite-sheet /dev/full
"$game" --icons "$scratch/icons" 2>/dev/null
mkdir "$scratch/full-icons"
for icon in "$scratch"/icons/*.png; do ln -s /dev/full "$scratch/full-icons/${icon##*/}"; done
expect 1 "full-icons/knockball-.*\.png: cannot write: No space left on device" \
  --icons "$scratch/full-icons"
expect 1 "/dev/full: cannot write: No space left on device" "${headless[@]}" --frames 5 \
  --record-session /dev/full
expect 1 "no-folder/s.session: cannot open: No such file or directory" "${headless[@]}" \
  --frames 5 --record-session "$scratch/no-folder/s.session"
# Writing onto a FIFO: refused at once, the FIFO left as it is (opening it would wait for a
# reader); the process's own output, a pipe here, is written.
for flag in --screenshot --record-session; do
  expect 1 "fifo: is a FIFO, not a regular file" "${headless[@]}" --frames 5 "$flag" "$scratch/fifo"
done
[ -p "$scratch/fifo" ] || { echo "FAILED: the FIFO was not left as it was"; failures=$((failures + 1)); }
bytes="$(timeout 10 "$game" "${headless[@]}" --frames 5 --screenshot /dev/stdout 2>/dev/null | wc -c)"
[ "$bytes" -gt 1000 ] || { echo "FAILED: --screenshot /dev/stdout gave $bytes bytes"; failures=$((failures + 1)); }

[ "$failures" = 0 ] || exit 1
echo "hostile files: every case as expected"

#!/usr/bin/env bash
# Two runs of the game with a fresh data folder: the first leaves the profile files, the
# second reads them back without finding them corrupted.
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
export XDG_DATA_HOME="$work/data"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER
saves="$XDG_DATA_HOME/Zenthra/Morvane"

run() {
  local out="$1"
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash -c 'echo $$ > "$0/pid"; exec "$1"' "$work" "$game" >"$out" 2>&1 &
  local runner=$!
  for _ in $(seq 1 300); do
    grep -q "Complete loading engine!" "$out" 2>/dev/null && break
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "Complete loading engine!" "$out"; then
    echo "the game did not finish loading:"; cat "$out"
    kill -TERM "$(cat "$work/pid" 2>/dev/null)" 2>/dev/null
    return 1
  fi
  sleep 0.5
  kill -TERM "$(cat "$work/pid")"
  wait "$runner"
  local status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat "$out"; return 1; }
}

run "$work/first" || exit 1
for f in players.dat player_0.dat player_0.dat.size; do
  [ -f "$saves/$f" ] || { echo "the first run left no $saves/$f"; ls -R "$XDG_DATA_HOME"; cat "$work/first"; exit 1; }
done
size=$(stat -c %s "$saves/player_0.dat")
stored=$(od -An -tu4 -N4 "$saves/player_0.dat.size" | tr -d ' ')
[ "$size" = "$stored" ] || { echo "companion holds $stored, the profile has $size bytes"; exit 1; }

run "$work/second" || exit 1
cat "$work/second"
if grep -q "File is corrupted!" "$work/second"; then echo "the second run found the profile corrupted"; exit 1; fi
[ -f "$saves/player_0.dat" ] || { echo "the second run lost the profile"; exit 1; }
echo "players smoke test passed"

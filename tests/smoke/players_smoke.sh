#!/usr/bin/env bash
# Two runs of the game with a fresh data folder: the first leaves the profile files, the
# second reads them back without finding them corrupted.
source "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
saves="$XDG_DATA_HOME/Zenthra/Morvane"

run_in_window "$work/first" || exit 1
for f in players.dat player_0.dat player_0.dat.size; do
  [ -f "$saves/$f" ] || { echo "the first run left no $saves/$f"; ls -R "$XDG_DATA_HOME"; cat "$work/first"; exit 1; }
done
size=$(stat -c %s "$saves/player_0.dat")
stored=$(od -An -tu4 -N4 "$saves/player_0.dat.size" | tr -d ' ')
[ "$size" = "$stored" ] || { echo "companion holds $stored, the profile has $size bytes"; exit 1; }

run_in_window "$work/second" || exit 1
cat "$work/second"
if grep -q "File is corrupted!" "$work/second"; then echo "the second run found the profile corrupted"; exit 1; fi
[ -f "$saves/player_0.dat" ] || { echo "the second run lost the profile"; exit 1; }
echo "players smoke test passed"

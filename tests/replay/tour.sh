#!/usr/bin/env bash
# The player's path through the program from its configured start, replayed from a record on
# the fake clock: splash, preloader, title, a profile added by typing its name, a new game
# through the game mode window and the start comic to the map, level 1 won, the map with its
# stars (through level 2, opened from the win window and left from its pause window), back to
# the title; then the lux set: its map locked, back to the title, the profile handed the finished
# standard set (--complete-set, a player who won all 45 levels), the bonus through the lux comic
# to the open lux map, lux level 1 won, lux level 2 left to the lux map with its stars, and the
# quit. The frames listed in tour.pictures ("<turn> <png>", the pictures in tour/) match their
# reference pictures; MORVANE_UPDATE_REFERENCE=1 rewrites them.
# Recorded with the same turn for --complete-set:
#   XDG_DATA_HOME=$(mktemp -d) replay_harness record tour.rec tour.script --start --complete-set 3620
# The tour plays clean: its console has no fault (clean.sh).
#   tour.sh <replay_harness> <replays folder>
set -euo pipefail
harness="$1" data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/clean.sh"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
field() { if [[ " $1 " =~ \ $2=([^ ]*)\  ]]; then echo "${BASH_REMATCH[1]}"; fi; }

pictures=()
asked=0
while read -r turn png; do
  case "$turn" in ''|'#'*) continue ;; esac
  pictures+=(--picture "$turn" "$data/tour/$png")
  asked=$((asked + 1))
done < "$data/tour.pictures"
mkdir -p home
XDG_DATA_HOME="$work/home" "$harness" replay "$data/tour.rec" --start --complete-set 3620 "${pictures[@]}" >stdout 2>stderr ||
  { tail -20 stdout stderr; fail "the harness failed on the tour"; }
cat stderr >&2
end="$(tail -1 stdout)"
echo "tour: $end"
standard="CSceneSplash>CScenePreloader>CSceneTitle>CSceneMap>CSceneDuskmoor>CSceneDuskmoor>CSceneMap>CSceneTitle"
want="$standard>CSceneMap>CSceneTitle>CSceneMap>CSceneDuskmoor>CSceneDuskmoor>CSceneMap>CSceneTitle"
[ "$(field "$end" scenes)" = "$want" ] || fail "the scenes were not $want"
[ "$(field "$end" quit)" = 1 ] || fail "the game did not quit"
[ "$(field "$end" player)" = Ann ] || fail "the typed profile is not the current one"
[[ ",$(field "$end" saved_stars)," == *",1:3,"* ]] || fail "the profile's file does not keep three stars for level 1"
[ "$(field "$end" saved_lux_stars)" = "1:3" ] || fail "the profile's file does not keep three stars for lux level 1 alone"
[ "$(field "$end" pictures)" = "$asked" ] && [ "$(field "$end" pictures_failed)" = 0 ] ||
  fail "not every frame matched its reference picture (the refused ones are in the log above)"
expect_clean "the tour" stdout stderr || exit 1
echo "tour: ok"

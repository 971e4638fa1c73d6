#!/usr/bin/env bash
# The harness's start runs on the scenes of the sample game: the configured start scene, the
# targets in shown windows and in the scene, typed keys recorded and replayed, tagged widgets,
# photographed frames against a reference, and the stars a profile's file keeps.
#   start.sh <replay_harness> <source folder>
set -euo pipefail
harness="$1" source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/clean.sh"
cd "$work"
# The pictures here are compared, never rewritten.
unset MORVANE_UPDATE_REFERENCE
fail() { echo "FAIL: $*"; exit 1; }
# Each run in a save folder of its own unless it names one.
# Every run plays clean (clean.sh).
run() {
  local home="$work/home$RANDOM$RANDOM"
  mkdir -p "$home"
  XDG_DATA_HOME="$home" "$harness" "$@" >"$home/stdout" 2>"$home/stderr"
  cat "$home/stderr" >&2
  expect_clean "the run '$*'" "$home/stdout" "$home/stderr" || exit 1
  tail -1 "$home/stdout"
}
field() { if [[ " $1 " =~ \ $2=([^ ]*)\  ]]; then echo "${BASH_REMATCH[1]}"; fi; }

# The configured start scene is where a start run begins.
configured="$(sed -n 's/.*id="start_scene" type="string" value="\([^"]*\)".*/\1/p' "$source/Resources/xml/config.xml")"
[ -n "$configured" ] || fail "config.xml names no start scene"
echo "# no input" > none.script
plain="$(run record none.rec none.script --start)"
named="$(run record named.rec none.script --start-scene "$configured")"
sample="$(run record sample.rec none.script --start-scene sample)"
echo "configured ($configured): $plain"
echo "sample: $sample"
first="$(field "$plain" scenes)"; first="${first%%>*}"
[ -n "$first" ] || fail "the start run showed no scene: $plain"
[ "$first" = "$(n="$(field "$named" scenes)"; echo "${n%%>*}")" ] || fail "the start run did not begin at '$configured'"
[ "$(field "$sample" scenes)" = CSampleScene ] || fail "the sample start showed another scene: $sample"
[ "$(field "$plain" quit)" = 0 ] || fail "the start run quit by itself: $plain"

# The window's close button is found in the shown window, then the controls scene's name field
# takes typed keys; the record replays the keys to the same text.
cat > keys.script <<'SCRIPT'
10 move name:open_window
12 down name:open_window
14 up name:open_window
40 move name:close
42 down name:close
44 up name:close
70 move name:open_controls
72 down name:open_controls
74 up name:open_controls
110 move name:name
112 down name:name
114 up name:name
120 type Ann7
130 key down backspace
131 key up backspace
140 type e
SCRIPT
recorded="$(run record keys.rec keys.script --start-scene sample --show name:name --capture 160 controls.png)"
replayed="$(run replay keys.rec --start-scene sample --show name:name)"
echo "typed: $recorded"
echo "replayed: $replayed"
[ "$(field "$recorded" scenes)" = "CSampleScene>CControlsScene" ] || fail "the clicks did not reach the controls: $recorded"
[ "$(field "$recorded" text)" = Anne ] || fail "the typed name is not 'Anne': $recorded"
[ "$(field "$replayed" text)" = Anne ] || fail "the replayed keys typed another name: $replayed"

# A tag finds the same widget its name does.
by_tag="$(run record t.rec none.script --start-scene game --show tag:311)"
by_name="$(run record n.rec none.script --start-scene game --show name:level_number)"
[ -n "$(field "$by_tag" text)" ] || fail "no text under tag 311: $by_tag"
[ "$(field "$by_tag" text)" = "$(field "$by_name" text)" ] || fail "tag 311 is not the level number: $by_tag / $by_name"

# A frame photographed at half the window's size, matched by the same frame, refused by another.
run record p.rec none.script --start-scene sample --capture 20 sample.png >/dev/null
[ "$(od -An -tu1 -j16 -N8 sample.png | tr -s ' ')" = " 0 0 2 171 0 0 1 128" ] || fail "the picture is not 683 x 384"
same="$(run record p.rec none.script --start-scene sample --picture 20 sample.png)"
other="$(run record p.rec none.script --start-scene sample --picture 20 controls.png)"
echo "same frame: $same"
echo "other frame: $other"
[ "$(field "$same" pictures)/$(field "$same" pictures_failed)" = 1/0 ] || fail "the same frame did not match: $same"
[ "$(field "$other" pictures_failed)" = 1 ] || fail "another scene's frame matched: $other"
[ -f controls.actual.png ] || fail "the refused frame was not written beside the run"
# A frame the run never reaches fails.
late="$(run replay none.rec --start-scene sample --picture 100000 sample.png)"
[ "$(field "$late" pictures_failed)" = 1 ] || fail "a frame past the run's end passed: $late"

# The start chain replays turn for turn through the preloader's loader thread.
run record chain.rec none.script --start --turns 700 --frames chain_a.frames >chain_a.txt
chain="$(run replay chain.rec --start --turns 700 --frames chain_b.frames)"
echo "start chain: $chain"
cmp -s chain_a.frames chain_b.frames || { diff chain_a.frames chain_b.frames | head -5; fail "two runs of the start chain drew differently"; }
[[ "$(field "$chain" scenes)" == CSceneSplash\>CScenePreloader* ]] || fail "the start chain did not pass the preloader: $chain"

# The stars of a won level, read back from the profile's file by a later start.
home="$work/won"
mkdir -p "$home"
XDG_DATA_HOME="$home" "$harness" replay "$source/tests/data/replays/level_1.rec" --level 1 | tail -1
kept="$(XDG_DATA_HOME="$home" "$harness" replay none.rec --start-scene sample | tail -1)"
echo "after level 1: $kept"
[[ ",$(field "$kept" saved_stars)," == *",1:3,"* ]] || fail "the profile's file does not keep level 1's stars: $kept"
echo "start runs: ok"

#!/usr/bin/env bash
# A level's walkthrough turned by tools/walkthrough into its script and record, in a folder of
# their own: the script and the record are the committed ones, and the record replays to the
# win as level.sh asks. A walkthrough line the tool cannot read is named with its number.
#   walkthrough.sh <replay_harness> <source folder> <level>
set -euo pipefail
harness="$1" source="$2" level="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
tool="$source/tools/walkthrough/walkthrough.py"
replays="$source/tests/data/replays"

python3 "$tool" "$replays/level_$level.walk" --out "$work" --harness "$harness" || fail "the tool failed on level $level"
cmp -s "$work/level_$level.script" "$replays/level_$level.script" ||
  fail "level_$level.script is not what level_$level.walk gives; run $tool tests/data/replays/level_$level.walk"
cmp -s "$work/level_$level.rec" "$replays/level_$level.rec" ||
  fail "level_$level.rec is not the record of level_$level.walk; run $tool tests/data/replays/level_$level.walk"
bash "$source/tests/replay/level.sh" "$harness" "$work/level_$level.rec" "$level"

printf 'cover\nclick\n' > "$work/level_$level.walk"
if message="$(python3 "$tool" "$work/level_$level.walk" --script-only 2>&1)"; then fail "a bad walkthrough was read"; fi
[[ "$message" == *"line 2"* ]] || fail "the bad line was not named: $message"
echo "walkthrough of level $level: ok"

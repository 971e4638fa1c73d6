#!/usr/bin/env bash
# A level's committed record replayed through the real handlers on the fake clock, the profile
# in the normal mode and a fresh save folder: the level is won with three stars, and the profile
# read back from the folder keeps them.
#   level.sh <replay_harness> <record> <level>
set -euo pipefail
harness="$1" record="$2" level="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
end="$(XDG_DATA_HOME="$work" "$harness" replay "$record" --level "$level" | tail -1)"
echo "level $level: $end"
case "$end" in
  *"level=$level won=1 stars=3 saved_stars=3"*) echo "level $level replay: ok" ;;
  *) echo "FAIL: level $level was not won with three stars kept: $end"; exit 1 ;;
esac

#!/usr/bin/env bash
# A level's committed record replayed through the real handlers on the fake clock, the profile
# in the normal mode and a fresh save folder: the level is won with three stars, and the profile
# read back from the folder keeps them. A file beside the record named <record>.expect may ask
# more of the report's last line, one "name=value" (exactly) or "name>=value" (at least) a line.
# A level of the lux set is named lux_<n> and played with --lux.
# The level plays clean: its console has no fault (clean.sh).
#   level.sh <replay_harness> <record> <level | lux_level>
set -euo pipefail
harness="$1" record="$2" level="$3"
set_flags=()
if [[ "$level" == lux_* ]]; then level="${level#lux_}" set_flags=(--lux); fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/clean.sh"
mkdir -p "$work/home"
XDG_DATA_HOME="$work/home" "$harness" replay "$record" --level "$level" "${set_flags[@]}" >"$work/stdout" 2>"$work/stderr" || {
  cat "$work/stdout" "$work/stderr" | tail -20; echo "FAIL: the harness failed on level $level"; exit 1; }
cat "$work/stderr" >&2
end="$(tail -1 "$work/stdout")"
echo "level $3: $end"
case "$end" in
  *"level=$level won=1 stars=3 saved_stars=3"*) ;;
  *) echo "FAIL: level $level was not won with three stars kept: $end"; exit 1 ;;
esac
expect="${record%.rec}.expect"
if [ -f "$expect" ]; then
  while read -r rule; do
    case "$rule" in ''|'#'*) continue ;; esac
    if [[ "$rule" =~ ^([a-z_]+)(\>?=)([0-9]+)$ ]]; then
      name="${BASH_REMATCH[1]}" op="${BASH_REMATCH[2]}" want="${BASH_REMATCH[3]}"
    else
      echo "FAIL: $expect: cannot read '$rule'"; exit 1
    fi
    if [[ " $end " =~ \ $name=([0-9]+)\  ]]; then got="${BASH_REMATCH[1]}"; else
      echo "FAIL: level $level: the report has no $name"; exit 1
    fi
    if { [ "$op" = "=" ] && [ "$got" -ne "$want" ]; } || { [ "$op" = ">=" ] && [ "$got" -lt "$want" ]; }; then
      echo "FAIL: level $level: $name is $got, expected $op$want"; exit 1
    fi
  done < "$expect"
fi
expect_clean "level $level" "$work/stdout" "$work/stderr" || exit 1
echo "level $level replay: ok"

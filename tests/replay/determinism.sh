#!/usr/bin/env bash
# The committed record of the sample scene replayed twice gives the same draw stream turn by
# turn and the expected end; a play recorded through the harness replays to the same frames;
# the quit button asks the rate prompt after half an hour of play.
set -euo pipefail
harness="$1" data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Each run starts from a fresh save folder.
run() { local home="$work/home$RANDOM$RANDOM"; mkdir -p "$home"; XDG_DATA_HOME="$home" "$harness" "$@" | tail -1; }

a="$(run replay "$data/sample_scene.rec" --frames "$work/a.frames")"
b="$(run replay "$data/sample_scene.rec" --frames "$work/b.frames")"
echo "first replay:  $a"
echo "second replay: $b"
cmp -s "$work/a.frames" "$work/b.frames" || { diff "$work/a.frames" "$work/b.frames" | head; fail "two replays drew differently"; }
[ "$(wc -l < "$work/a.frames")" -gt 80 ] || fail "the replay ended too early"
case "$a" in *"window_opened=1 window_shown=0 checked=1"*) ;; *) fail "unexpected end state: $a" ;; esac

# Recorded through the harness's injected input, then replayed: the same faces in the same turns.
r="$(run record "$work/new.rec" "$data/sample_scene.script" --frames "$work/rec.frames")"
p="$(run replay "$work/new.rec" --frames "$work/play.frames")"
echo "recorded: $r"
echo "replayed: $p"
n="$(wc -l < "$work/rec.frames")"
head -n "$n" "$work/play.frames" | cmp -s - "$work/rec.frames" || {
  diff <(head -n "$n" "$work/play.frames") "$work/rec.frames" | head; fail "the replay drew other frames than the recording"; }
cmp -s "$work/new.rec" "$data/sample_scene.rec" || fail "a new recording of the script differs from the committed record"

# The quit button: the rate prompt after 1800 s of play, the end of the run before.
run record "$work/quit.rec" "$data/sample_quit.script" >/dev/null
early="$(run replay "$work/quit.rec" --play-time 1799)"
late="$(run replay "$work/quit.rec" --play-time 1800)"
echo "quit at 1799 s: $early"
echo "quit at 1800 s: $late"
case "$early" in *"rate_shown=0 quit=1"*) ;; *) fail "quit before half an hour: $early" ;; esac
case "$late" in *"rate_shown=1 quit=0"*) ;; *) fail "quit after half an hour: $late" ;; esac
echo "replay determinism: ok"

#!/usr/bin/env bash
# Two starts of the game: the second asks the first to raise its window and leaves with
# status 0 without making a window; the first then quits on SIGTERM with status 0.
source "$(dirname "$0")/common.sh"
export SDL_VIDEODRIVER=offscreen

"$game" >"$work/first" 2>&1 &
first=$!
wait_for_load "$work/first" "$first" || { echo "first start failed:"; cat "$work/first"; kill "$first" 2>/dev/null; exit 1; }

timeout 20 "$game" >"$work/second" 2>&1
second=$?
fail=0
[ "$second" -eq 0 ] || { echo "second start: status $second, expected 0"; fail=1; }
grep -q "Complete loading engine!" "$work/second" && { echo "the second start loaded the engine"; fail=1; }
for _ in $(seq 1 50); do
  grep -q "bringing the window forward" "$work/first" && break
  sleep 0.1
done
grep -q "bringing the window forward" "$work/first" || { echo "the first start got no raise request"; fail=1; }

kill -TERM "$first"
wait "$first"
status=$?
[ "$status" -eq 0 ] || { echo "first start: status $status after SIGTERM, expected 0"; fail=1; }
grep -q "Complete loading engine!" "$XDG_STATE_HOME/Zenthra/Morvane/log.txt" 2>/dev/null ||
  { echo "no log in the state folder"; fail=1; }
echo "--- first"; cat "$work/first"; echo "--- second"; cat "$work/second"
exit "$fail"

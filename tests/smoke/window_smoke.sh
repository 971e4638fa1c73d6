#!/usr/bin/env bash
# Starts the game in a virtual X display, waits for its start-up lines, asks it to stop with
# SIGTERM and expects a clean exit with status 0.
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
# Profiles go to the test's folder, not the user's.
export XDG_DATA_HOME="$work/data"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_STATE_HOME="$work/state"
unset SDL_VIDEODRIVER

xvfb-run -a -s "-screen 0 1920x1080x24" \
  bash -c 'echo $$ > "$0/pid"; exec "$1"' "$work" "$game" >"$work/out" 2>&1 &
runner=$!

for _ in $(seq 1 300); do
  grep -q "Complete loading engine!" "$work/out" 2>/dev/null && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "Complete loading engine!" "$work/out"; then
  echo "the game did not finish loading:"; cat "$work/out"
  kill -TERM "$(cat "$work/pid" 2>/dev/null)" 2>/dev/null
  exit 1
fi
sleep 0.5
kill -TERM "$(cat "$work/pid")"
wait "$runner"
status=$?
cat "$work/out"
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; exit 1; }
grep -q "^Stopped" "$work/out" || { echo "the loop did not stop normally"; exit 1; }
echo "window smoke test passed"

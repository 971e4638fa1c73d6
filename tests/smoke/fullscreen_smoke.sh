#!/usr/bin/env bash
# The default profile plays fullscreen: under a bare X server (no window manager to honour the
# request) the game's window must still cover the whole screen, or the frame drawn for the
# desktop size is cut to the window's old size.
source "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xwininfo >/dev/null || { echo "xwininfo (x11-utils) is missing"; exit 1; }

# wait_for_load does not pass through xvfb-run (a plain sh), so it is brought in by its text.
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "$(declare -f wait_for_load)"'
  "$1" >"$2/out" 2>&1 &
  pid=$!
  wait_for_load "$2/out" "$pid" || { echo "the game did not finish loading"; kill -TERM "$pid"; exit 1; }
  sleep 0.5
  xwininfo -root -tree >"$2/tree"
  kill -TERM "$pid"
  wait "$pid"' _ "$game" "$work"
status=$?
cat "$work/out"
[ "$status" -eq 0 ] || { echo "the run failed with status $status"; exit 1; }
line=$(grep '("morvane"' "$work/tree" | head -1)
echo "game window: $line"
[ -n "$line" ] || { echo "no game window found:"; cat "$work/tree"; exit 1; }
echo "$line" | grep -q ' 1920x1080+0+0 ' || { echo "the fullscreen window does not cover the 1920x1080 screen"; exit 1; }
echo "fullscreen smoke test passed"

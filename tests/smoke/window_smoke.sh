#!/usr/bin/env bash
# Starts the game in a virtual X display, waits for its start-up lines, asks it to stop with
# SIGTERM and expects a clean exit with status 0.
source "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER

run_in_window "$work/out" || exit 1
cat "$work/out"
grep -q "^Stopped" "$work/out" || { echo "the loop did not stop normally"; exit 1; }
echo "window smoke test passed"

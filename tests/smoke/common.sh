# Shared by the smoke tests: a folder of the test's own for every file the game writes, and
# starting the game in a virtual X display until it has loaded. Sourced, with the game as $1.
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
export XDG_DATA_HOME="$work/data"
export XDG_STATE_HOME="$work/state"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits until the output file shows the engine loaded, or the process given is gone.
wait_for_load() {
  local out="$1" pid="$2"
  for _ in $(seq 1 300); do
    grep -q "Complete loading engine!" "$out" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "Complete loading engine!" "$out" 2>/dev/null
}

# Runs the game under Xvfb into the output file until it has loaded, then asks it to stop with
# SIGTERM and expects status 0.
run_in_window() {
  local out="$1"
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash -c 'echo $$ > "$0/pid"; exec "$1"' "$work" "$game" >"$out" 2>&1 &
  local runner=$!
  if ! wait_for_load "$out" "$runner"; then
    echo "the game did not finish loading:"; cat "$out"
    kill -TERM "$(cat "$work/pid" 2>/dev/null)" 2>/dev/null
    return 1
  fi
  sleep 0.5
  kill -TERM "$(cat "$work/pid")"
  wait "$runner"
  local status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; cat "$out"; return 1; }
}

#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test; then the fuzz targets for a bounded run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${MORVANE_BUILD_DIR:-$root/build}"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600

# ---- start-up under ThreadSanitizer: the loader thread against the frames, a build of its own
# with only the start-up test (and the sample data it reads) ----
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DMORVANE_THREAD_SANITIZE=ON -DMORVANE_BENCH=OFF >/dev/null
cmake --build "$tsan" --parallel "$(nproc)" --target test_game_startup
TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$root/.ci/tsan.supp" \
  ctest --test-dir "$tsan" --output-on-failure --timeout 600 -R '^StartupTest\.'
# ---- end start-up under ThreadSanitizer ----

# Fuzz targets: a build of their own with clang. They share one time budget
# (MORVANE_FUZZ_SECONDS, wall clock), run side by side, each also capped at MORVANE_FUZZ_RUNS inputs.
# A fixed seed (MORVANE_FUZZ_SEED) makes a run repeatable: a slower machine walks a prefix of it.
run_fuzz_target() {
  local bin="$1" name corpus work limits=()
  name="$(basename "$bin")"
  corpus="$root/tests/fuzz/corpus/$name"
  work="$(mktemp -d)"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  # The sample game's own scripts seed the script fuzzer as they stand.
  [ "$name" = fuzz_luascriptfuzz ] && cp "$root"/Resources/lua/*.lua "$work"/
  # The decoders must never take memory on a header's word: any one allocation over 256 MB fails.
  case "$name" in
    fuzz_pngdecoderfuzz|fuzz_jpegdecoderfuzz) limits=(-malloc_limit_mb=256 -rss_limit_mb=2048) ;;
    # The game's class and method names, so mutations reach the bound calls.
    fuzz_luascriptfuzz) limits=(-dict="$root/tests/fuzz/luascript.dict") ;;
  esac
  if "$bin" -seed="${MORVANE_FUZZ_SEED:-1}" -runs="${MORVANE_FUZZ_RUNS:-100000}" -max_total_time="$per_target" \
      -max_len=65536 "${limits[@]}" \
      "$work" >/dev/null 2>"$work.log"; then
    echo "fuzz: $name passed ($(grep -Eo 'Done [0-9]+ runs' "$work.log" | tail -1 || true))"
  else
    echo "fuzz: $name FAILED"; tail -40 "$work.log"
    rm -rf "$work" "$work.log"
    return 1
  fi
  rm -rf "$work" "$work.log"
}

if ls "$root"/tests/fuzz/*Fuzz.cpp >/dev/null 2>&1; then
  fuzz="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DMORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz" --parallel "$(nproc)"
  targets=()
  for f in "$root"/tests/fuzz/*Fuzz.cpp; do
    targets+=("$fuzz/bin/fuzz_$(basename "$f" .cpp | tr '[:upper:]' '[:lower:]')")
  done
  jobs_at_once=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
  budget="${MORVANE_FUZZ_SECONDS:-480}"
  rounds=$(( (${#targets[@]} + jobs_at_once - 1) / jobs_at_once ))
  per_target=$(( budget / rounds > 10 ? budget / rounds : 10 ))
  echo "fuzz: ${#targets[@]} targets, $jobs_at_once at once, up to ${per_target} s each"
  failed=0 running=0
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs_at_once" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    run_fuzz_target "$t" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  [ "$failed" -eq 0 ] || { echo "a fuzz target failed"; exit 1; }
fi
echo "all tests passed"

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

# Fuzz targets: a build of their own with clang, a bounded number of inputs each.
if ls "$root"/tests/fuzz/*Fuzz.cpp >/dev/null 2>&1; then
  fuzz="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DMORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz" --parallel "$(nproc)"
  for f in "$root"/tests/fuzz/*Fuzz.cpp; do
    name="fuzz_$(basename "$f" .cpp | tr '[:upper:]' '[:lower:]')"
    corpus="$root/tests/fuzz/corpus/$name"
    work="$(mktemp -d)"
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    # The decoders must never take memory on a header's word: any one allocation over 256 MB fails.
    limits=()
    case "$name" in
      fuzz_pngdecoderfuzz|fuzz_jpegdecoderfuzz) limits=(-malloc_limit_mb=256 -rss_limit_mb=2048) ;;
    esac
    echo "fuzz: $name"
    "$fuzz/bin/$name" -runs="${MORVANE_FUZZ_RUNS:-100000}" -max_len=65536 "${limits[@]}" "$work" >/dev/null 2>"$work.log" \
      || { tail -40 "$work.log"; exit 1; }
    rm -rf "$work" "$work.log"
  done
fi
echo "all tests passed"

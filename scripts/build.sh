#!/usr/bin/env bash
# Configures and builds the project in build/ (or $MORVANE_BUILD_DIR).
# MORVANE_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
sanitize=OFF
[ "${MORVANE_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S "$root" -B "$build" -G Ninja -DMORVANE_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

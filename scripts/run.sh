#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game on the sample data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
exec "${MORVANE_BUILD_DIR:-$root/build}/bin/morvane"

#!/usr/bin/env bash
# Builds qtr-screenshots and retakes the README's pictures (docs/screenshots/) headless:
# the program runs against the simulator with channels 1-8, in temporary user folders.
#   [JOBS=n] bash scripts/screenshots.sh [build-folder] [extra qtr-screenshots options]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
shift || true
cmake -S . -B "$build"
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target qtr-screenshots qtr-sim
QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$build/tools/screenshots/qtr-screenshots" \
  --out docs/screenshots --sim "$build/sim/qtr-sim" "$@"

#!/usr/bin/env bash
# Installs the build dependencies, builds, starts the controller simulator on a
# pseudo-terminal and runs the program against it as COM1.
set -euo pipefail
cd "$(dirname "$0")/.."
# Japanese captions need a CJK font on screen.
bash scripts/install-deps.sh fonts-noto-cjk
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
coproc SIM { exec build/sim/qtr-sim --channels 1-8; }
trap 'kill "$SIM_PID" 2>/dev/null || true' EXIT
read -r dev <&"${SIM[0]}"
echo "simulator on $dev (COM1)"
QTR_COM1="$dev" build/app/KDV-QTR01M_R102 "$@"

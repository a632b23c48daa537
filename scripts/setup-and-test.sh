#!/usr/bin/env bash
# Installs the build dependencies, builds everything and runs every test suite headless.
# QTR_CMAKE_ARGS adds configure options (CI: -DQTR_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
read -r -a cmake_args <<<"${QTR_CMAKE_ARGS:-}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}"
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Suites without the simulator run wide; those that time exchanges on a pty run two at a time
# so a small or busy machine does not starve them.
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 -LE 'sim|pty'
ctest --test-dir build --output-on-failure -j2 --timeout 600 -L 'sim|pty'

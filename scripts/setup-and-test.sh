#!/usr/bin/env bash
# Installs the build dependencies, builds everything and runs every test suite headless.
#   bash scripts/setup-and-test.sh [build|test]
# "build" stops after the build, "test" only runs the suites of a finished build (CI runs
# other work beside the tests that way). QTR_CMAKE_ARGS adds configure options
# (CI: -DQTR_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
step="${1:-all}"
case $step in
all | build | test) ;;
*)
    echo "usage: bash scripts/setup-and-test.sh [build|test]" >&2
    exit 2
    ;;
esac

if [[ $step != test ]]; then
    bash scripts/install-deps.sh
    read -r -a cmake_args <<<"${QTR_CMAKE_ARGS:-}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}"
    cmake --build build -j"$(nproc)"
fi
if [[ $step == build ]]; then
    exit 0
fi
export QT_QPA_PLATFORM=offscreen
# Suites without the simulator run wide; those that time exchanges on a pty run two at a time
# so a small or busy machine does not starve them.
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 -LE 'sim|pty'
ctest --test-dir build --output-on-failure -j2 --timeout 600 -L 'sim|pty'

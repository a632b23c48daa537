#!/usr/bin/env bash
# Tests that scripts/tidy.sh makes the generated sources it needs and builds nothing else:
# CI runs it beside the tests, in the build folder they run from. In a folder that is only
# configured, tidy must pass and leave no object file, library or program.
#   bash .ci/test-tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The product alone: every target gets the same autogen set-up, and the suites' own moc
# runs would add a minute.
cmake -S . -B "$scratch" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQTR_BUILD_TESTS=OFF >/dev/null
QTR_TIDY_DIRS=link JOBS="${JOBS:-2}" bash scripts/tidy.sh "$scratch"

# CMake's own compiler checks under the top CMakeFiles/ aside.
built=$(find "$scratch" -path "$scratch/CMakeFiles" -prune -o -type f \
    \( -name '*.o' -o -name '*.a' -o -name '*.so*' -o -perm -u+x \) -print)
if [[ -n $built ]]; then
    echo "$built"
    echo "test-tidy.sh: FAIL: tidy.sh compiled or linked in the build folder" >&2
    exit 1
fi
if [[ -z $(find "$scratch" -name mocs_compilation.cpp) ]]; then
    echo "test-tidy.sh: FAIL: tidy.sh made no generated sources" >&2
    exit 1
fi
echo "test-tidy.sh: tidy made the generated sources and built nothing"

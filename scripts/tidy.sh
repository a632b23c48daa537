#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the product sources with the build's compile commands
# and fails on any finding.
#   bash scripts/tidy.sh [build-folder]        (default build; configured first)
# The folders checked are those below, or QTR_TIDY_DIRS (separated by spaces).
set -euo pipefail
cd "$(dirname "$0")/.."
default_dirs="app controls core dialogs line link mainwindow platform resources tools"
build="${1:-build}"
read -r -a dirs <<<"${QTR_TIDY_DIRS:-$default_dirs}"
jobs="${JOBS:-$(nproc)}"

if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy.sh: no $build/compile_commands.json; configure the build first" >&2
    exit 1
fi
# The generated sources (moc) must exist for the sources that include them. The autogen
# target makes them alone: tests may be running from this build folder (CI runs tidy beside
# them), so nothing is compiled or linked here.
if ! cmake --build "$build" --target autogen -j"$jobs" >/dev/null; then
    echo "tidy.sh: could not make the generated sources in $build (configured before it had an autogen target? run: cmake $build)" >&2
    exit 1
fi

root=$(pwd)
alt=$(IFS='|'; echo "${dirs[*]}")
filter="^$root/($alt)/.*\\.cpp\$"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

if command -v run-clang-tidy >/dev/null 2>&1; then
    # run-clang-tidy does not fail on findings by itself in every version: the log decides.
    run-clang-tidy -p "$build" -j "$jobs" -quiet "$filter" >"$log" 2>&1 || true
else
    mapfile -t files < <(python3 -c '
import json, re, sys
for e in json.load(open(sys.argv[1])):
    if re.match(sys.argv[2], e["file"]):
        print(e["file"])' "$build/compile_commands.json" "$filter" | sort -u)
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1 || true
fi

# One line per finding (colour codes off), each finding once even when a header is seen
# from several sources.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' | sort -u || true)
if [[ -n $findings ]]; then
    echo "$findings"
    echo "tidy.sh: $(wc -l <<<"$findings") findings in ${dirs[*]}" >&2
    exit 1
fi
if grep -qE 'error while processing|Error while processing|compilation database' "$log"; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -iE 'error' | head -20 >&2
    echo "tidy.sh: clang-tidy could not process every source" >&2
    exit 1
fi
echo "tidy.sh: no findings in ${dirs[*]}"

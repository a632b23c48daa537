#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format.
#   bash scripts/format.sh [--check] [folder...]
# --check lists the files that differ from the format and fails if there are any;
# without it the files are formatted in place. Folders given as arguments (or in
# QTR_FORMAT_DIRS, separated by spaces) replace the default list below.
set -euo pipefail
cd "$(dirname "$0")/.."
default_dirs="app controls core dialogs line link mainwindow platform resources tests sim bench tools"

check=false
dirs=()
for a in "$@"; do
    case $a in
    --check) check=true ;;
    *) dirs+=("$a") ;;
    esac
done
if [[ ${#dirs[@]} -eq 0 ]]; then
    read -r -a dirs <<<"${QTR_FORMAT_DIRS:-$default_dirs}"
fi

clang_format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [[ ${#files[@]} -eq 0 ]]; then
    echo "format.sh: no sources under ${dirs[*]}" >&2
    exit 1
fi

if ! $check; then
    "$clang_format" -i --style=file "${files[@]}"
    exit 0
fi

# One clang-format call for every file (a call per file costs far more than the check); it
# names each file that differs once.
if out=$("$clang_format" --dry-run --Werror --ferror-limit=1 --style=file "${files[@]}" 2>&1); then
    echo "format.sh: ${#files[@]} files formatted"
    exit 0
fi
mapfile -t differ < <(sed -nE 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
if [[ ${#differ[@]} -eq 0 ]]; then
    # Not a format difference (an unreadable file, a bad .clang-format): show what it said.
    echo "$out" >&2
    echo "format.sh: clang-format failed" >&2
    exit 1
fi
printf '%s\n' "${differ[@]}"
echo "format.sh: ${#differ[@]} of ${#files[@]} files differ from .clang-format; run bash scripts/format.sh ${dirs[*]}" >&2
exit 1

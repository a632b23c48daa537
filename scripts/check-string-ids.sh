#!/usr/bin/env bash
# Fails when product code names a string table text by its bare number instead of its
# constant in resources/StringIds.h: LoadResString(123), LoadResString(on ? 317 : 318),
# or a number handed to one of the helpers that take a string id.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in app controls core dialogs line link mainwindow platform resources; do
    [[ -d $d ]] && dirs+=("$d")
done
call='\bLoadResString\(\s*\d|\bLoadResString\([^;]*\?\s*\d+\s*:|\b(S|tell|askYesNo|showMessage)\(\s*\d'
if grep -rnP --include='*.cpp' --include='*.h' "^(?!\s*//).*($call)" "${dirs[@]}"; then
    echo "String ids written as numbers above: use the names in resources/StringIds.h." >&2
    exit 1
fi

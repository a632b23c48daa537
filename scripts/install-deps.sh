#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine (as root, or through sudo).
# Extra package names given as arguments are installed too; --dev-tools adds clang-format
# and clang-tidy (with run-clang-tidy), which the format and tidy checks need, and ccache,
# which CI uses when it is there.
set -euo pipefail
extra=()
for a in "$@"; do
  case $a in
  --dev-tools) extra+=(clang-format clang-tidy ccache) ;;
  *) extra+=("$a") ;;
  esac
done
# The page walk measures Japanese captions: without a CJK font they would be measured as
# placeholder boxes. The bar graph's repaint test runs under two monospace families. The
# tests queue input as the window system does, through Qt's platform interface, whose
# header comes with the private headers. In Japanese the message boxes' buttons and Qt's
# dialogs take their texts from Qt's translations.
pkgs=(cmake g++ make qt6-base-dev qt6-base-private-dev qt6-serialport-dev libgl-dev fonts-dejavu-core fonts-noto-mono
  fonts-noto-cjk qt6-translations-l10n "${extra[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # A desktop user is rarely root: go through sudo then, or say what to install.
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "install-deps.sh: as root, run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

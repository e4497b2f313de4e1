#!/usr/bin/env bash
# Installs the Debian packages Tagora needs (only those missing), configures
# and builds into build/. Sourced by tagora.sh and test.sh.
set -euo pipefail

TAGORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAGORA_PACKAGES=(qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libgtest-dev cmake g++
  ninja-build fonts-liberation2 fonts-dejavu-core fonts-symbola poppler-utils xvfb x11-apps
  cups cups-client cups-filters clang-format desktop-file-utils libwmf-dev libemf2svg-dev
  librsvg2-bin libcsv-dev libzint-dev unrtf printer-driver-dymo printer-driver-ptouch
  zbar-tools dmtx-utils) # zbar-tools, dmtx-utils: the barcode tests scan what they print

tagora_install_packages() {
  local missing=()
  for p in "${TAGORA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tagora_build() {
  local build_dir="$TAGORA_ROOT/build"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$TAGORA_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}

tagora_install_packages
tagora_build

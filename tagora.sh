#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tagora.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tagora is built ($root/build/tagora) but there is no display to show it on."
  echo "Start it on a desktop, or under a virtual display:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $root/build/tagora"
  exit 1
fi
exec "$root/build/tagora" "$@"

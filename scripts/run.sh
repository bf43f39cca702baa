#!/usr/bin/env bash
# Builds wlanutil and runs it on its embedded simulated card. Without a display it runs headless on a short
# demo script that writes a screenshot of each page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWLAN_TESTS=OFF -DWLAN_BENCH=OFF
cmake --build build/run -j "$(nproc)"
if [ -x build/run/programs/wlanutil/wlanutil ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/run/programs/wlanutil/wlanutil "$@"
  fi
  mkdir -p build/screenshots
  (cd build/screenshots && ../run/programs/wlanutil/wlanutil --headless --script ../../scripts/demo.script "$@")
  echo "No display: ran wlanutil headless; screenshots of each page are in build/screenshots/"
else
  exec build/run/programs/wlan-probe "$@"
fi

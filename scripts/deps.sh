#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl1-mesa-dev libsqlite3-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev gcab xvfb xauth ccache libcli11-dev
          fonts-liberation2 libnl-genl-3-dev libnl-route-3-dev libcpp-httplib-dev clang-format clang-tidy
          libsystemd-dev file lintian desktop-file-utils appstream librsvg2-bin systemd bash-completion
          python3 git qemu-system-x86 busybox-static kmod hostapd wpasupplicant iw rfkill iproute2 prometheus xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make ccache pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libbenchmark-dev python3
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
